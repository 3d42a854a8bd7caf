/*
 * Routes calls down to a replaceable socket implementation and its events up to the communicator.
 * `Connect` installs an implementation that holds a subscription rather than a pointer to the
 * wrapper, and resolves it to a live target when it has an event. Replacing the implementation
 * keeps the wrapper, its lock and its communicator.
 */
#include "realtime/SkarnSocket.h"

#include <utility>

#include "realtime/SkarnTcpSocket.h"

namespace Skarn::Socket {

// The `false` records that no owner was given; an empty weak pointer alone looks the same as an
// owner that has expired.
std::shared_ptr<SkarnSocket> SkarnSocket::Create(ISocketCommunicator& communicator) {
    return std::shared_ptr<SkarnSocket>(new SkarnSocket(communicator, {}, false));
}

std::shared_ptr<SkarnSocket> SkarnSocket::Create(ISocketCommunicator& communicator, std::weak_ptr<void> owner) {
    return std::shared_ptr<SkarnSocket>(new SkarnSocket(communicator, std::move(owner), true));
}

// With an owner, the result uses the aliasing constructor: it points at this wrapper but counts as
// a reference to the owner. Holding it keeps the owner alive, and through it the wrapper.
std::shared_ptr<ISkarnSocketEvents> SkarnSocket::EventsTarget() {
    if (!owned_) return shared_from_this();
    std::shared_ptr<void> owner = owner_.lock();
    if (!owner) return nullptr;
    return std::shared_ptr<ISkarnSocketEvents>(std::move(owner), this);
}

CurrentSocketEvents SkarnSocket::EventsOfThis() {
    // Captured weakly because the wrapper holds the implementation; a strong capture would form a
    // cycle and neither would be released.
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
    // of its I/O thread) is released only after the lock is dropped.
    std::shared_ptr<ISkarnSocket> previous;
    std::lock_guard lock(_lock);
    // Stored before the connect starts, because `OnConnect` may run on the I/O thread at once and
    // reports whatever number is stored.
    connectSeq.store(seq, std::memory_order_release);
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

// The returned pointer shares ownership, so it stays valid even if another `Connect` replaces the
// implementation meanwhile.
std::shared_ptr<ISkarnSocket> SkarnSocket::Implementation() const {
    std::lock_guard lock(_lock);
    return skarnSocket;
}

void SkarnSocket::OnConnect() { communicator.onConnect(ConnectSeq()); }

void SkarnSocket::OnDisconnect() { communicator.onDisconnect(std::string(ReasonDisconnected)); }

void SkarnSocket::Received(const std::uint8_t* buffer, std::size_t offset, std::size_t length) {
    communicator.Receive(buffer, offset, length);
}

void SkarnSocket::OnErrors(const SocketException& exception) { communicator.onError(exception); }

}  // namespace Skarn::Socket
