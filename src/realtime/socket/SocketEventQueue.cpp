/*
 * Turns each socket callback into a SocketEvent tagged with its attempt and passes it to Push,
 * which queues it unless the queue is closed. The consumer sleeps in WaitForEvent and takes events
 * with TryPop. Waiting removes nothing, so TryPop can still return false afterwards if another
 * thread took the event first.
 */
#include "realtime/socket/SocketEventQueue.h"

#include <utility>

namespace Skarn::Internal {

void SocketEventQueue::onConnect(const Socket::SocketAttempt& attempt) {
    Push(SocketEvent{SocketEvent::Kind::Connected, attempt, {}, {}, {}});
}

void SocketEventQueue::onDisconnect(const Socket::SocketAttempt& attempt, const std::string& reason) {
    Push(SocketEvent{SocketEvent::Kind::Closed, attempt, reason, {}, {}});
}

void SocketEventQueue::Receive(const Socket::SocketAttempt& attempt, const std::uint8_t* bytes, std::size_t offset,
                               std::size_t count) {
    if (bytes == nullptr || count == 0) return;
    // The bytes are copied, so the event stays valid after the caller reuses its buffer.
    Push(SocketEvent{SocketEvent::Kind::Received, attempt, {}, std::vector<std::uint8_t>(bytes + offset, bytes + offset + count), {}});
}

void SocketEventQueue::onError(const Socket::SocketAttempt& attempt, const Socket::SocketException& exception) {
    Push(SocketEvent{SocketEvent::Kind::Error, attempt, {}, {}, exception});
}

void SocketEventQueue::Push(SocketEvent event) {
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        events.push_back(std::move(event));
    }
    pushed.notify_all();
}

bool SocketEventQueue::TryPop(SocketEvent& out) {
    std::lock_guard lock(mutex);
    if (events.empty()) return false;
    out = std::move(events.front());
    events.pop_front();
    return true;
}

bool SocketEventQueue::WaitForEvent(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // The condition is rechecked under the lock, so a spurious wakeup does not end the wait early.
    return pushed.wait_for(lock, limit, [this] { return !events.empty(); });
}

void SocketEventQueue::Close() {
    // Declared before the lock and so destroyed after it: the old events are freed with the mutex
    // already released.
    std::deque<SocketEvent> dropped;
    std::lock_guard lock(mutex);
    closed = true;
    dropped.swap(events);
}

}  // namespace Skarn::Internal
