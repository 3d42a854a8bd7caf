#pragma once
// A locked first-in first-out queue.
//
// Threading: any thread. Every operation holds the queue's one lock for its
// whole work and never waits for elements: `Pull` on an empty queue returns
// T's empty value at once.
#include <list>
#include <mutex>

namespace tavor {

template <class T>
class BlockingQueue {
public:
    BlockingQueue() = default;
    BlockingQueue(const BlockingQueue&) = delete;
    BlockingQueue& operator=(const BlockingQueue&) = delete;

    int Count() const {
        std::lock_guard<std::mutex> hold(lock_);
        return count;
    }

    void Push(T element) {
        std::lock_guard<std::mutex> hold(lock_);
        queue.push_back(std::move(element));
        ++count;
    }

    T Pull() {
        std::lock_guard<std::mutex> hold(lock_);
        if (queue.empty()) {
            return T{};
        }
        T first = std::move(queue.front());
        queue.pop_front();
        --count;
        return first;
    }

    void Clear() {
        std::lock_guard<std::mutex> hold(lock_);
        queue.clear();
        count = 0;
    }

private:
    mutable std::mutex lock_;
    int count = 0;
    std::list<T> queue;  // oldest first
};

}  // namespace tavor
