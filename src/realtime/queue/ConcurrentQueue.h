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
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }

    // Takes the oldest item; false when the queue is empty.
    bool TryPop(T& out) {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return false;
        out = std::move(items_.front());
        items_.pop_front();
        return true;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    bool Empty() const { return Size() == 0; }

    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
        }
        // Destroyed outside the lock.
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace Skarn
