/*
 * Numbers connection attempts and routes each one's events to the communicator. Connect stamps a
 * new attempt, drops the old subscription, swaps in the implementation and connects it; the
 * default TCP implementation then asks EventsOfThis for a target, which leads to EventsTarget and
 * a Subscription carrying that stamp. Close, Send and IsConnected pass through to the stored
 * implementation under the same lock.
 */
#include "realtime/socket/SkarnSocket.h"

#include <atomic>
#include <utility>

#include "realtime/socket/SkarnTcpSocket.h"

namespace Skarn::Socket {

namespace {
std::atomic<std::uint64_t> lastAttemptId{0};
}  // namespace

// Forwards one attempt's events, stamped, to the wrapper's communicator.
class SkarnSocket::Subscription final : public ISkarnSocketEvents {
public:
    Subscription(std::shared_ptr<ISocketCommunicator> communicator, SocketAttempt attempt)
        : communicator(std::move(communicator)), attempt(attempt) {}

    const SocketAttempt& Attempt() const { return attempt; }

    void OnConnect() override { communicator->onConnect(attempt); }
    void OnDisconnect() override { communicator->onDisconnect(attempt, std::string(ReasonDisconnected)); }
    void Received(const std::uint8_t* buffer, std::size_t offset, std::size_t length) override {
        communicator->Receive(attempt, buffer, offset, length);
    }
    void OnErrors(const SocketException& exception) override { communicator->onError(attempt, exception); }

private:
    // Shared ownership keeps the communicator alive for an event that is still running after the
    // wrapper is gone.
    const std::shared_ptr<ISocketCommunicator> communicator;
    const SocketAttempt attempt;
};

std::shared_ptr<SkarnSocket> SkarnSocket::Create(std::shared_ptr<ISocketCommunicator> communicator) {
    return std::shared_ptr<SkarnSocket>(new SkarnSocket(std::move(communicator)));
}

std::shared_ptr<ISkarnSocketEvents> SkarnSocket::EventsTarget() {
    std::lock_guard lock(_lock);
    // Connect leaves this null, so the first request after it builds a target with the new stamp
    // and later requests in that attempt share it.
    if (!subscription) subscription = std::make_shared<Subscription>(communicator, attempt);
    return subscription;
}

CurrentSocketEvents SkarnSocket::EventsOfThis() {
    // A strong pointer here would form a cycle, because the wrapper owns the implementation and
    // the implementation keeps this function.
    std::weak_ptr<SkarnSocket> self = weak_from_this();
    return [self]() -> std::shared_ptr<ISkarnSocketEvents> {
        auto wrapper = self.lock();
        return wrapper ? wrapper->EventsTarget() : nullptr;
    };
}

void SkarnSocket::Connect(std::int32_t seq, const std::string& ip, int port) {
    Connect(seq, ip, port, std::make_shared<SkarnTcpSocket>(EventsOfThis()));
}

void SkarnSocket::Connect(std::int32_t seq, const std::string& ip, int port, std::shared_ptr<ISkarnSocket> implementation) {
    // Declared before the lock so that a replaced implementation (and the join
    // of its I/O thread) and the replaced subscription go after it is dropped.
    std::shared_ptr<ISkarnSocket> previous;
    std::shared_ptr<Subscription> ended;
    std::lock_guard lock(_lock);
    // fetch_add returns the old value, so the first attempt gets 0 + 1 = 1 and id 0 stays free for
    // "none". This must be set before the implementation connects, since that call may create the
    // subscription that copies it.
    attempt = SocketAttempt{lastAttemptId.fetch_add(1, std::memory_order_relaxed) + 1, seq};
    ended = std::move(subscription);
    previous = std::exchange(skarnSocket, std::move(implementation));
    if (skarnSocket) skarnSocket->Connect(ip, port);
}

void SkarnSocket::Close() {
    std::lock_guard lock(_lock);
    if (skarnSocket) skarnSocket->Close();
}

bool SkarnSocket::Send(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(_lock);
    if (!skarnSocket) return false;
    return skarnSocket->Send(bytes.data(), 0, bytes.size());
}

bool SkarnSocket::Send(std::string_view bytes) {
    return Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool SkarnSocket::IsConnected() const {
    std::lock_guard lock(_lock);
    return skarnSocket && skarnSocket->IsConnected();
}

SocketAttempt SkarnSocket::Attempt() const {
    std::lock_guard lock(_lock);
    return attempt;
}

std::shared_ptr<ISkarnSocket> SkarnSocket::Implementation() const {
    std::lock_guard lock(_lock);
    return skarnSocket;
}

}  // namespace Skarn::Socket
