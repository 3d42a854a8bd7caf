/*
 * Hands work from any thread to the main thread through one locked queue, which RunPending empties
 * in a single swap before running the actions.
 */
#include "engine/app/MainThreadQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Debug.h"

namespace tavor::engine {

MainThreadQueue& MainThreadQueue::Instance() {
    // Never deleted, so a thread still posting while statics are destroyed finds a live queue.
    static MainThreadQueue* queue = new MainThreadQueue();  // used until exit
    return *queue;
}

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function throws, so one is dropped here.
    if (!action) return;
    std::lock_guard<std::mutex> lock(_lock);
    _queue.push_back(std::move(action));
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard<std::mutex> lock(_lock);
    return _queue.size();
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_lock);
        // Actions run unlocked and may call Post themselves; what they add lands in the emptied
        // `_queue`.
        batch.swap(_queue);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main-thread action failed: ") + e.what());
        }
    }
}

void MainThreadQueue::ClearForTests() {
    std::lock_guard<std::mutex> lock(_lock);
    _queue.clear();
}

}  // namespace tavor::engine
