/*
 * Keeps a server time together with the local tick at which it was valid, and derives the present
 * server time from the two. Synchronize starts a task that waits for its turn and calls Send; the
 * outcome goes to OnAttemptDone, which finishes, schedules another attempt or gives up. Request
 * uses the same Send for a single try without touching the retry state. Tasks and server answers
 * reach the synchroniser only through weak references to its State, so they can outlast it.
 */
#include "app/time/ServerClockSynchronizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/time/UnScaledTime.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "platform/WallClock.h"

namespace tavor {

// Held by shared pointer so that late answers and tasks can detect that the synchroniser is gone.
// A null owner matters as well as an expired pointer, because OnAttemptDone holds the state alive
// while its callbacks run.
struct ServerClockSynchronizer::State {
    ServerClockSynchronizer* owner = nullptr;  // null once the synchroniser is gone
    std::optional<ServerTime> clock;
    Ticks synchronizedAt{0};

    bool synchronizing = false;
    int failures = 0;
    std::vector<SyncCallback> callbacks;
    std::int64_t lastAttemptFrame = -1;
    engine::TaskRunner* runner = nullptr;
    // Tells the destructor whether the runner still exists before it is asked to stop the task.
    std::weak_ptr<const bool> runnerAlive;
    engine::TaskHandle task;
};

namespace {

// Waits out the pause, then for the session, then for a frame without an
// attempt, and calls `send`.
engine::Task Attempt(std::weak_ptr<void> alive, std::chrono::milliseconds pause, std::function<bool()> ready,
                     std::int64_t* lastAttemptFrame, std::function<void()> send) {
    // Measured in real time, so scaled game time does not stretch or shorten the pause.
    if (pause.count() > 0) co_await engine::WaitForSecondsRealtime(static_cast<double>(pause.count()) / 1000.0);
    while (!alive.expired() && !(ready && ready())) co_await engine::NextFrame();
    // The loop also ends when the state has expired, and lastAttemptFrame points into that state,
    // so this test must precede the read below.
    if (alive.expired()) co_return;
    const auto& time = engine::Engine::Instance().time();
    if (time.frame() == *lastAttemptFrame) co_await engine::NextFrame();
    // The state may have died during the frame just waited out, so it is tested again before the
    // write.
    if (alive.expired()) co_return;
    *lastAttemptFrame = time.frame();
    send();
}

}  // namespace

ServerClockSynchronizer::ServerClockSynchronizer(Services services)
    : _services(std::move(services)), _state(std::make_shared<State>()) {
    _state->owner = this;
}

ServerClockSynchronizer::~ServerClockSynchronizer() {
    _state->owner = nullptr;
    if (_state->runner != nullptr && !_state->runnerAlive.expired()) _state->runner->Stop(_state->task);
}

Ticks ServerClockSynchronizer::LocalNow() {
    const double seconds = UnscaledSecondsSinceStart();
    return Ticks(std::llround(seconds * static_cast<double>(Ticks::period::den)));
}

std::optional<ServerTime> ServerClockSynchronizer::ServerClock() const {
    if (!_state->clock) return std::nullopt;
    // With 12:00:00.000 stored at local second 10, a call at local second 12.5 adds 2500 ms and
    // gives 12:00:02.500.
    const auto elapsed = std::chrono::round<std::chrono::milliseconds>(LocalNow() - _state->synchronizedAt);
    return *_state->clock + elapsed;
}

// The stored tick can stay, because it is not read while the clock is empty.
void ServerClockSynchronizer::Clear() { _state->clock.reset(); }

bool ServerClockSynchronizer::IsSynchronizing() const { return _state->synchronizing; }

int ServerClockSynchronizer::Failures() const { return _state->failures; }

std::chrono::milliseconds ServerClockSynchronizer::RetryPause(int failures, const RandomSource& random) {
    // The cap of 16 keeps the shift within range for large counts, and a count below 1 is treated
    // as the first failure.
    const int doublings = std::clamp(failures - 1, 0, 16);
    const std::int64_t base = std::min<std::int64_t>(FirstPause.count() << doublings, LongestPause.count());
    const std::int64_t draw = DrawInRange(random, 0, 1001);
    // Three failures give a base of 4000 ms, and a draw of 500 makes it 4500. Six failures give
    // 32000, cut to 30000, so the longest pause with full jitter is 37500 ms.
    return std::chrono::milliseconds(base + base * draw / 4000);
}

void ServerClockSynchronizer::Store(ServerTime utc, Ticks at) {
    _state->clock = utc;
    _state->synchronizedAt = at;
}

void ServerClockSynchronizer::Send(std::function<void(proto::ErrorCode)> done) {
    if (_services.server == nullptr) {
        // No request API at all: the same as a request that could not be sent,
        // answered from the task pass rather than from inside the call.
        auto& runner = engine::Engine::Instance().tasks();
        // The callback is passed as a parameter, not captured: the coroutine keeps its parameters
        // across the wait, whereas the lambda object itself is gone after this statement.
        runner.Start([](std::function<void(proto::ErrorCode)> d) -> engine::Task {
            co_await engine::NextFrame();
            d(proto::NETWORK_ERROR);
        }(std::move(done)));
        return;
    }
    // Taken before sending, so that together with answeredAt it spans the whole round trip.
    const Ticks requestedAt = LocalNow();
    std::weak_ptr<State> weak = _state;
    _services.server->Request<proto::ServerClockRes>(
        proto::ServerClockReq(),
        [weak, requestedAt, done = std::move(done)](std::optional<proto::ServerClockRes> response) {
            auto state = weak.lock();
            if (!state || state->owner == nullptr) return;
            const Ticks answeredAt = LocalNow();
            tavor::ServerClock parsed;
            const auto offset = std::chrono::seconds(platform::WallClock().LocalOffsetSeconds());
            const proto::ErrorCode error =
                ApplyServerClockRes(parsed, response ? &*response : nullptr, requestedAt, answeredAt, offset);
            // The time is computed for answeredAt and stored with that same tick, so ServerClock
            // counts on without a gap. This happens before done runs, letting callbacks read the
            // new clock.
            if (error == proto::NONE) state->owner->Store(*parsed.Now(answeredAt), answeredAt);
            if (done) done(error);
        },
        false);
}

void ServerClockSynchronizer::Request(RequestCallback callback) {
    std::weak_ptr<State> weak = _state;
    Send([weak, callback = std::move(callback)](proto::ErrorCode error) {
        if (callback) callback(error);
        // The callback may destroy the synchroniser.
        auto s = weak.lock();
        if (error != proto::NONE || !s || s->owner == nullptr) return;
        ServerClockSynchronizer& owner = *s->owner;
        const auto clock = owner.ServerClock();
        if (clock && owner._synchronized.HasObservers()) owner._synchronized.OnNext(*clock);
    });
}

void ServerClockSynchronizer::Synchronize(SyncCallback callback) {
    State& s = *_state;
    if (callback) s.callbacks.push_back(std::move(callback));
    // A caller joining a running synchronisation has only its callback queued; the failure count
    // and the current pause are left alone.
    if (s.synchronizing) return;
    s.synchronizing = true;
    s.failures = 0;
    StartAttempt(std::chrono::milliseconds(0));
}

void ServerClockSynchronizer::StartAttempt(std::chrono::milliseconds pause) {
    auto& runner = engine::Engine::Instance().tasks();
    _state->runner = &runner;
    _state->runnerAlive = runner.AliveToken();
    std::weak_ptr<State> weak = _state;
    auto send = [weak] {
        auto s = weak.lock();
        if (!s || s->owner == nullptr) return;
        s->owner->Send([weak](proto::ErrorCode error) {
            auto s = weak.lock();
            if (s && s->owner != nullptr) s->owner->OnAttemptDone(error);
        });
    };
    // The new handle replaces that of the previous attempt, whose task has nothing left to do once
    // it has called send.
    _state->task = runner.Start(
        Attempt(std::weak_ptr<void>(_state), pause, _services.sessionReady, &_state->lastAttemptFrame, std::move(send)));
}

void ServerClockSynchronizer::OnAttemptDone(proto::ErrorCode error) {
    State& s = *_state;
    if (error == proto::NONE) {
        // The flag is cleared and the list taken before any callback runs, so a callback that
        // calls Synchronize starts a new round with its own list.
        s.synchronizing = false;
        s.failures = 0;
        auto callbacks = std::exchange(s.callbacks, {});
        // Read once, so that the callbacks and the event receive the same value.
        const auto clock = ServerClock();
        // A callback may destroy the synchroniser: keep the state to tell.
        const std::shared_ptr<State> keep = _state;
        for (auto& cb : callbacks) {
            cb(clock);
            // A null owner means this object was destroyed by the callback, so no member,
            // including _synchronized, may be used any more.
            if (keep->owner == nullptr) return;
        }
        if (clock && _synchronized.HasObservers()) _synchronized.OnNext(*clock);
        return;
    }
    ++s.failures;
    // The eighth failure ends the round. The seven pauses before it are 1, 2, 4, 8, 16, 30 and 30
    // seconds, 91 in total before jitter and waiting for the session.
    if (s.failures >= MaxFailures) {
        s.synchronizing = false;
        s.callbacks.clear();
        CLog::WRN("server clock: ", s.failures, " synchronisations failed in a row; handing over to network recovery");
        // Called last, with the round already closed, so recovery can call Synchronize again and
        // begin with a zero failure count.
        if (_services.networkRecovery) _services.networkRecovery();
        return;
    }
    StartAttempt(RetryPause(s.failures, _services.random));
}

}  // namespace tavor
