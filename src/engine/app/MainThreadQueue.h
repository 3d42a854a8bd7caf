#pragma once
// The platform's main-thread task queue: any thread appends an action; the
// engine runs the queued actions on the main thread at the start of each
// frame, in the order queued. Actions queued while the queue runs wait for
// the next frame. An action that throws is logged and the rest still run.
//
// Process-wide; it survives engine resets, and `ClearForTests` drops what is
// queued.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace tavor::engine {

class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    // Any thread.
    void Post(std::function<void()> action);
    std::size_t PendingCount() const;

    // Main thread: runs what was queued before the call.
    void RunPending();
    void ClearForTests();

private:
    mutable std::mutex _lock;
    std::vector<std::function<void()>> _queue;
};

}  // namespace tavor::engine
