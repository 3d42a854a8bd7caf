#pragma once
// A mutex-guarded FIFO shared by the socket's I/O thread (producer) and the
// thread that pumps the connector (consumer).
//
// Threading: every member may be called from any thread; each call takes the
// queue's one lock for its own duration only. No callback runs under the lock.
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace Skarn {

template <typename T>
class ConcurrentQueue {
public:
    void Push(T value) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(value));
    }

    // Takes the oldest item; false when the queue is empty.
    bool TryPop(T& out) {
        std::lock_guard lock(mutex);
        if (items.empty()) return false;
        out = std::move(items.front());
        items.pop_front();
        return true;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex);
        return items.size();
    }

    bool Empty() const { return Size() == 0; }

    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex);
            dropped.swap(items);
        }
        // Destroyed outside the lock.
    }

private:
    mutable std::mutex mutex;
    std::deque<T> items;
};

}  // namespace Skarn
