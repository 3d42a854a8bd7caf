#include "engine/tasks/Task.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Debug.h"
#include "engine/tasks/FramePool.h"

namespace tavor::engine {

namespace {

// A slab's header; its frames follow it. The list outlives the pool (it has
// no destructor), so a frame given back after the pool is gone can still be
// told apart from a heap frame.
struct alignas(std::max_align_t) Slab {
    Slab* next;
    std::size_t bytes;
};
thread_local Slab* slabs = nullptr;

unsigned char* NewSlab(std::size_t bytes) {
    auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + bytes));
    slab->next = slabs;
    slab->bytes = bytes;
    slabs = slab;
    return reinterpret_cast<unsigned char*>(slab + 1);
}

bool InSlab(const void* frame) {
    const auto* p = static_cast<const unsigned char*>(frame);
    for (const Slab* s = slabs; s; s = s->next) {
        const auto* first = reinterpret_cast<const unsigned char*>(s + 1);
        if (p >= first && p < first + s->bytes) return true;
    }
    return false;
}

// Coroutine frames by size class (64-byte steps up to 4 KiB), carved from
// slabs and kept for the next tasks of their class; larger frames come from
// the heap. A class that runs out grows by a slab as large as the frames it
// has out (at least kFirstSlab), so a class grows a logarithmic number of
// times and keeps at most twice its peak: a steady scene that has once met
// its peak does not reach the heap again.
class FrameLists {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;
    static constexpr std::size_t kFirstSlab = 8;

    static std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (!_heads[c]) Grow(c);
        Node* n = _heads[c];
        _heads[c] = n->next;
        --_free[c];
        return n;
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        auto* n = static_cast<Node*>(frame);
        n->next = _heads[c];
        _heads[c] = n;
        ++_free[c];
    }
    ~FrameLists();

    TaskFramePoolStats Kept() const {
        TaskFramePoolStats kept;
        for (std::size_t c = 0; c < kClasses; ++c) {
            kept.frames += _free[c];
            kept.bytes += _free[c] * (c + 1) * kStep;
        }
        kept.slabs = _slabs;
        return kept;
    }

private:
    struct Node {
        Node* next;
    };
    void Grow(std::size_t c) {
        const std::size_t frameBytes = (c + 1) * kStep;
        const std::size_t count = std::max(kFirstSlab, _total[c]);
        unsigned char* first = NewSlab(count * frameBytes);
        for (std::size_t i = count; i-- > 0;) {
            auto* n = reinterpret_cast<Node*>(first + i * frameBytes);
            n->next = _heads[c];
            _heads[c] = n;
        }
        _free[c] += count;
        _total[c] += count;
        ++_slabs;
    }

    Node* _heads[kClasses] = {};
    std::size_t _free[kClasses] = {};
    std::size_t _total[kClasses] = {};
    std::size_t _slabs = 0;
};

// Set once this thread's lists are gone: frames made later come from the
// heap and go back to it.
thread_local bool framesGone = false;
thread_local FrameLists frames;

// The slabs go back to the heap with the pool unless frames are still out
// (tasks held by objects destroyed after it): then they stay, and those
// frames, given back later, are let be.
FrameLists::~FrameLists() {
    framesGone = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        if (_free[c] != _total[c]) return;
    }
    while (Slab* s = slabs) {
        slabs = s->next;
        ::operator delete(s);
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

bool TaskFramesPooled() { return TAVOR_KEEP_FRAMES != 0; }

TaskFramePoolStats KeptTaskFrames() { return framesGone ? TaskFramePoolStats{} : frames.Kept(); }

void* Task::promise_type::operator new(std::size_t size) {
    if (!TAVOR_KEEP_FRAMES || framesGone) return ::operator new(size);
    return frames.Take(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!TAVOR_KEEP_FRAMES) {
        ::operator delete(frame);
        return;
    }
    if (framesGone) {
        if (!InSlab(frame)) ::operator delete(frame);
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
