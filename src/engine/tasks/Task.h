#pragma once
// Resumable per-frame tasks as C++20 coroutines.
//
//   Task Blink(Image& img) {
//       for (;;) { img.visible = !img.visible; co_await WaitForSeconds(0.5); }
//   }
//   runner.Start(Blink(img), this);
//
// A `Task` is lazy: its body runs only when a `TaskRunner` starts it or when
// another task awaits it. It is move-only and owns its coroutine frame until
// handed to `TaskRunner::Start` (or destroyed, which destroys the frame).
//
// Threading: main thread only. The awaitables below may be used only inside a
// `Task` body that runs on a runner.
//
// When the awaitables resume (all checks happen in the runner's task pass,
// `TaskRunner::Tick`, and never in the frame the wait began):
// - `NextFrame()`: the next frame's task pass.
// - `WaitFrames(n)`: the task pass n frames after the current one (n < 1
//   counts as 1).
// - `WaitForSeconds(s)`: the first pass where scaled `time() - start >= s`
//   (start = time() when awaited); `WaitForSeconds(0)` resumes next frame.
// - `WaitForSecondsRealtime(s)`: the same on unscaled time.
// - `WaitUntil(pred)` / `WaitWhile(pred)`: pred is first checked on the next
//   frame's pass (even if it already holds when awaited), then once per pass;
//   the task resumes on the pass where pred() is true (WaitUntil) or false
//   (WaitWhile). An exception from pred ends the task like one from its body.
//   Name the awaitable before awaiting it (`auto w = WaitUntil(...); co_await
//   w;`): GCC 12 destroys a lambda of a co_await expression twice
//   (scripts/check-coawait, run by the tests, refuses the form).
// - `co_await child`: starts the child at once (it runs to its first
//   suspension before the parent's co_await returns control to the runner);
//   the parent resumes right when the child completes, in the same pass. An
//   exception escaping the child is rethrown in the parent at the co_await.
//   Stopping the parent destroys the child with it. Awaiting an empty or
//   finished task continues at once.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tavor::engine {

class TaskRunner;

namespace detail {

struct TaskSlot;  // the runner's record of one started task (TaskRunner.cpp)

enum class WaitKind { NextFrame, Frames, Seconds, SecondsRealtime, Until, While };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    int frames = 1;
    std::function<bool()> predicate;
};

// Records that the task of `slot` suspended in `leaf` until `wait` is over.
void RegisterWait(TaskSlot* slot, std::coroutine_handle<> leaf, WaitSpec&& wait);
// True once the task of `slot` was stopped (its frame is about to go).
bool SlotStopped(const TaskSlot* slot);

}  // namespace detail

class Task {
public:
    struct promise_type {
        detail::TaskSlot* slot = nullptr;          // set when started/awaited
        std::coroutine_handle<> continuation;      // the awaiting parent, if any
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from per-thread lists of freed frames of the same size
        // class, so that tasks started over and over allocate nothing once
        // the lists hold enough.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // False for a default-constructed or moved-from task.
    bool valid() const { return static_cast<bool>(_handle); }
    bool done() const { return !_handle || _handle.done(); }

    // Nested task: see the file comment.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{_handle}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{_handle}; }

    // Hands the frame over (used by the runner).
    Handle Release() noexcept { return std::exchange(_handle, {}); }

private:
    explicit Task(Handle h) : _handle(h) {}
    Handle _handle;
};

// The awaitable behind every wait; built by the functions below.
struct WaitAwaiter {
    detail::WaitSpec wait;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitFrames(int frames);
WaitAwaiter WaitForSeconds(double seconds);
WaitAwaiter WaitForSecondsRealtime(double seconds);
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace tavor::engine
