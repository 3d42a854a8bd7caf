#include "engine/tasks/Task.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/tasks/FramePool.h"

namespace tavor::engine {

namespace {

// Freed coroutine frames by size class (64-byte steps up to 4 KiB), each
// list holding at most kKeptPerClass frames; larger frames and frames past
// the cap go back to the heap.
class FrameLists {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;
    static constexpr std::size_t kKeptPerClass = 256;

    static std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (Node* n = _heads[c]) {
            _heads[c] = n->next;
            --_counts[c];
            return n;
        }
        return ::operator new((c + 1) * kStep);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses || _counts[c] >= kKeptPerClass) {
            ::operator delete(frame);
            return;
        }
        auto* n = static_cast<Node*>(frame);
        n->next = _heads[c];
        _heads[c] = n;
        ++_counts[c];
    }
    ~FrameLists();

    TaskFramePoolStats Kept() const {
        TaskFramePoolStats kept;
        for (std::size_t c = 0; c < kClasses; ++c) {
            kept.frames += _counts[c];
            kept.bytes += _counts[c] * (c + 1) * kStep;
        }
        return kept;
    }

private:
    struct Node {
        Node* next;
    };
    Node* _heads[kClasses] = {};
    std::size_t _counts[kClasses] = {};
};

// Set once this thread's lists are gone: frames freed later (by objects
// destroyed at exit) go straight back to the heap.
thread_local bool framesGone = false;
thread_local FrameLists frames;

FrameLists::~FrameLists() {
    framesGone = true;
    for (Node*& head : _heads) {
        while (Node* n = head) {
            head = n->next;
            ::operator delete(n);
        }
    }
}

}  // namespace

// Under the address sanitizer every frame comes from the heap, so that a
// frame used after its end is caught rather than handed to the next task.
#if defined(__SANITIZE_ADDRESS__)
#define TAVOR_KEEP_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVOR_KEEP_FRAMES 0
#endif
#endif
#ifndef TAVOR_KEEP_FRAMES
#define TAVOR_KEEP_FRAMES 1
#endif

TaskFramePoolStats KeptTaskFrames() { return framesGone ? TaskFramePoolStats{} : frames.Kept(); }

void* Task::promise_type::operator new(std::size_t size) {
    if (!TAVOR_KEEP_FRAMES || framesGone) return ::operator new(size);
    return frames.Take(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!TAVOR_KEEP_FRAMES || framesGone) {
        ::operator delete(frame);
        return;
    }
    frames.Give(frame, size);
}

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

WaitAwaiter MakeWait(detail::WaitKind kind, double seconds = 0, int frames = 1, std::function<bool()> pred = {}) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.seconds = SaneSeconds(seconds);
    a.wait.frames = frames < 1 ? 1 : frames;
    a.wait.predicate = std::move(pred);
    return a;
}

}  // namespace

WaitAwaiter NextFrame() { return MakeWait(detail::WaitKind::NextFrame); }
WaitAwaiter WaitFrames(int frames) { return MakeWait(detail::WaitKind::Frames, 0, frames); }
WaitAwaiter WaitForSeconds(double seconds) { return MakeWait(detail::WaitKind::Seconds, seconds); }
WaitAwaiter WaitForSecondsRealtime(double seconds) { return MakeWait(detail::WaitKind::SecondsRealtime, seconds); }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return MakeWait(detail::WaitKind::Until, 0, 1, std::move(predicate));
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return MakeWait(detail::WaitKind::While, 0, 1, std::move(predicate));
}

}  // namespace tavor::engine

#undef TAVOR_KEEP_FRAMES
