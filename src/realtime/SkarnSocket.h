#pragma once
// The connection's socket wrapper: holds the current implementation, guards
// it with one lock, remembers the connect sequence number and forwards the
// implementation's events to the communicator.
//
// Threading:
// - `Connect`, `Close`, `Send` and `IsConnected` run under `_lock`. The lock is
//   recursive because `Close` raises the closed event on the calling thread,
//   and a handler of that event may ask `IsConnected` again.
// - The event entry points (`OnConnect`, `OnDisconnect`, `Received`,
//   `OnErrors`) take no lock; they run on the implementation's I/O thread
//   (closed also on the thread that calls `Close`) and only call the
//   communicator, whose socket handlers must be thread-safe.
// - `connectSeq` is written under the lock and read by the I/O thread: atomic.
// - A wrapper must be owned by a `std::shared_ptr` (use `Create`): the
//   implementations it creates subscribe it weakly.
// - The communicator outlives the wrapper and every session it started; close
//   the socket before destroying the communicator. A wrapper made with an
//   owner (the gate that is also its communicator) hands out subscriptions
//   that keep that owner alive, so an I/O thread inside a callback never
//   reaches a destroyed one; once the owner is gone they yield nothing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "realtime/ISkarnSocket.h"

namespace Skarn::Socket {

// What the wrapper reports to (the communicator's socket entry points).
class ISocketCommunicator {
public:
    virtual ~ISocketCommunicator() = default;
    virtual void onConnect(std::int32_t connectSeq) = 0;
    virtual void onDisconnect(const std::string& reason) = 0;
    virtual void Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) = 0;
    virtual void onError(const SocketException& exception) = 0;
};

class SkarnSocket final : public ISkarnSocketEvents, public std::enable_shared_from_this<SkarnSocket> {
public:
    // The reason of every close event, whoever closed.
    static constexpr std::string_view ReasonDisconnected = "Disconnected";

    static std::shared_ptr<SkarnSocket> Create(ISocketCommunicator& communicator);
    // `owner` owns the wrapper and is (or owns) `communicator`.
    static std::shared_ptr<SkarnSocket> Create(ISocketCommunicator& communicator, std::weak_ptr<void> owner);

    // Connects a new plain TCP implementation subscribed to this wrapper.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port);
    // Stores the sequence number and the implementation, then connects it.
    // An implementation replaced here is released after the lock is dropped,
    // so its I/O thread may still finish a callback that asks this wrapper.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port, std::shared_ptr<ISkarnSocket> implementation);
    void Close();
    // Sends the whole range; false when there is no connected implementation.
    bool Send(std::span<const std::uint8_t> bytes);
    bool Send(std::string_view bytes);
    bool IsConnected() const;

    std::int32_t ConnectSeq() const { return connectSeq.load(std::memory_order_acquire); }
    // The current implementation (none before the first attempt).
    std::shared_ptr<ISkarnSocket> Implementation() const;

    // Event entry points, called by the implementation.
    void OnConnect() override;
    void OnDisconnect() override;
    void Received(const std::uint8_t* buffer, std::size_t offset, std::size_t length) override;
    void OnErrors(const SocketException& exception) override;

    // The subscription an implementation created for this wrapper uses.
    CurrentSocketEvents EventsOfThis();
    // This wrapper as an events target, sharing the owner's ownership when
    // there is one; null once the wrapper or its owner is gone.
    std::shared_ptr<ISkarnSocketEvents> EventsTarget();

private:
    SkarnSocket(ISocketCommunicator& communicator, std::weak_ptr<void> owner, bool owned)
        : communicator(communicator), owner_(std::move(owner)), owned_(owned) {}

    mutable std::recursive_mutex _lock;
    std::shared_ptr<ISkarnSocket> skarnSocket;  // under _lock
    ISocketCommunicator& communicator;
    const std::weak_ptr<void> owner_;
    const bool owned_;
    std::atomic<std::int32_t> connectSeq{0};
};

}  // namespace Skarn::Socket
