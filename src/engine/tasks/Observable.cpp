/*
 * Runs timers as coroutine tasks and hands back subscriptions that stop them. Interval and both
 * Timer overloads pass their times through SaneInterval and meet in StartTimer, which starts one
 * TimerTask and ties its handle id to the runner's liveness token.
 */
#include "engine/tasks/Observable.h"

#include <cmath>

#include "engine/tasks/TaskRunner.h"

namespace tavor::engine {

namespace {

// The result is never negative, so a caller's period cannot be taken for the fire-once mark: -5
// becomes 0, which still repeats.
double SaneInterval(double seconds) { return (std::isfinite(seconds) && seconds > 0) ? seconds : 0.0; }

double Now(const Time& time, bool unscaled) { return unscaled ? time.realtimeSinceStartup() : time.time(); }

// One timer: fires at `due`, then (when periodic) every `period`, on the
// runner's clock. `period` < 0: fire once.
Task TimerTask(const Time& time, double due, double period, bool unscaled, std::function<void(int64_t)> onTick) {
    double next = Now(time, unscaled) + due;
    for (int64_t tick = 0;; ++tick) {
        // Measuring from an absolute due time keeps small delays from adding up: with period 1, a
        // tick due at 1.0 that fires at 1.1 is followed by a wait of 0.9.
        const double wait = next - Now(time, unscaled);
        if (unscaled) {
            co_await WaitForSecondsRealtime(wait);
        } else {
            co_await WaitForSeconds(wait);
        }
        onTick(tick);
        if (period < 0) co_return;
        next += period;
        // Frames longer than the period: drop the missed ticks instead of
        // firing one per frame to catch up.
        const double now = Now(time, unscaled);
        // With period 1, a tick due at 2 that fires at 4.5 gives next = 3, already past, so it
        // moves to 5.5. The tick number still rises by one.
        if (next <= now + kTimeEpsilon) next = now + period;
    }
}

Subscription StartTimer(TaskRunner& runner, double due, double period, bool unscaled,
                        std::function<void(int64_t)> onTick) {
    if (!onTick) return Subscription();
    const TaskHandle handle = runner.Start(TimerTask(runner.time(), due, period, unscaled, std::move(onTick)));
    return Subscription(
        runner.AliveToken(), [](void* r, std::uint64_t id) { static_cast<TaskRunner*>(r)->Stop(TaskHandle{id}); },
        &runner, handle.id);
}

}  // namespace

Subscription Interval(TaskRunner& runner, double seconds, std::function<void(int64_t tick)> onTick, bool unscaled) {
    const double period = SaneInterval(seconds);
    return StartTimer(runner, period, period, unscaled, std::move(onTick));
}

Subscription Timer(TaskRunner& runner, double dueSeconds, std::function<void()> onDue, bool unscaled) {
    // Checked here because the lambda below is never an empty function, so StartTimer's own check
    // would let a null onDue through.
    if (!onDue) return Subscription();
    return StartTimer(runner, SaneInterval(dueSeconds), -1.0, unscaled,
                      [f = std::move(onDue)](int64_t) { f(); });
}

Subscription Timer(TaskRunner& runner, double dueSeconds, double periodSeconds,
                   std::function<void(int64_t tick)> onTick, bool unscaled) {
    return StartTimer(runner, SaneInterval(dueSeconds), SaneInterval(periodSeconds), unscaled, std::move(onTick));
}

}  // namespace tavor::engine
