#include "engine/tasks/Task.h"

#include <cmath>

#include "engine/Debug.h"

namespace tavor::engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Task::~Task() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Task::ChildAwaiter::await_suspend(Handle parent) noexcept {
    detail::TaskSlot* slot = parent.promise().slot;
    // A parent stopped while running must not start anything new; it stays
    // suspended here until the runner destroys it.
    if (slot && detail::SlotStopped(slot)) return std::noop_coroutine();
    child.promise().slot = slot;
    child.promise().continuation = parent;
    return child;
}

void Task::ChildAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

bool WaitAwaiter::await_suspend(Task::Handle h) {
    detail::TaskSlot* slot = h.promise().slot;
    if (!slot) {
        // Only reachable by resuming a task by hand, outside any runner.
        Debug::LogError("Task: wait awaited outside a task runner; continuing at once");
        return false;
    }
    if (detail::SlotStopped(slot)) return true;  // the runner destroys it next
    detail::RegisterWait(slot, h, std::move(wait));
    return true;
}

namespace {

double SaneSeconds(double seconds) { return std::isnan(seconds) ? 0.0 : seconds; }

WaitAwaiter Make(detail::WaitKind kind, double seconds = 0, int frames = 1, std::function<bool()> pred = {}) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.seconds = SaneSeconds(seconds);
    a.wait.frames = frames < 1 ? 1 : frames;
    a.wait.predicate = std::move(pred);
    return a;
}

}  // namespace

WaitAwaiter NextFrame() { return Make(detail::WaitKind::NextFrame); }
WaitAwaiter WaitFrames(int frames) { return Make(detail::WaitKind::Frames, 0, frames); }
WaitAwaiter WaitForSeconds(double seconds) { return Make(detail::WaitKind::Seconds, seconds); }
WaitAwaiter WaitForSecondsRealtime(double seconds) { return Make(detail::WaitKind::SecondsRealtime, seconds); }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return Make(detail::WaitKind::Until, 0, 1, std::move(predicate));
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return Make(detail::WaitKind::While, 0, 1, std::move(predicate));
}

}  // namespace tavor::engine
