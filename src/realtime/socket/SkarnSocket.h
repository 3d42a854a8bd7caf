#pragma once
// The connection's socket wrapper: holds the current implementation, guards
// it with one lock, numbers every connection attempt and hands the
// implementation the subscription its events go through.
//
// Threading:
// - `Connect`, `Close`, `Send`, `IsConnected` and the attempt accessors run
//   under `_lock`. The lock is recursive because an implementation subscribes
//   from inside `Connect` and raises closed from inside `Close`.
// - Each `Connect` starts an attempt with a process-wide unique id and makes a
//   fresh subscription for it. The subscription forwards the implementation's
//   events, stamped with that attempt, to the wrapper's `ISocketCommunicator`
//   and touches nothing else: not the wrapper, not the implementation. An I/O
//   thread inside a callback therefore never keeps the wrapper (or the
//   implementation it owns) alive, and never reaches the communicator's owner.
// - The wrapper owns its latest subscription; implementations keep it weakly.
//   The next `Connect` or the wrapper's destruction ends it, so an attempt
//   that was replaced raises nothing new (a callback already under way still
//   delivers, stamped with its own attempt, so the receiver can drop it).
// - A wrapper must be owned by a `std::shared_ptr` (use `Create`).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "realtime/socket/ISkarnSocket.h"

namespace Skarn::Socket {

// One connection attempt of a wrapper.
struct SocketAttempt {
    // Unique among every wrapper's attempts in the process; 0 means none.
    std::uint64_t id = 0;
    // The connect sequence number the attempt was started with.
    std::int32_t connectSeq = 0;
};

// What the wrapper's subscriptions report to: the communicator's socket event
// queue, or a test recorder. Called on the socket's I/O threads (and on the
// thread that calls `Close`), possibly after the wrapper is gone. An
// implementation only records or queues: it never calls back into the socket
// or into application code.
class ISocketCommunicator {
public:
    virtual ~ISocketCommunicator() = default;
    virtual void onConnect(const SocketAttempt& attempt) = 0;
    virtual void onDisconnect(const SocketAttempt& attempt, const std::string& reason) = 0;
    // `bytes[offset .. offset + count)` is valid only during the call.
    virtual void Receive(const SocketAttempt& attempt, const std::uint8_t* bytes, std::size_t offset,
                         std::size_t count) = 0;
    virtual void onError(const SocketAttempt& attempt, const SocketException& exception) = 0;
};

class SkarnSocket final : public std::enable_shared_from_this<SkarnSocket> {
public:
    // The reason of every close event, whoever closed.
    static constexpr std::string_view ReasonDisconnected = "Disconnected";

    // `communicator` is shared with every subscription the wrapper makes.
    static std::shared_ptr<SkarnSocket> Create(std::shared_ptr<ISocketCommunicator> communicator);

    // Connects a new plain TCP implementation subscribed to this wrapper.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port);
    // Starts an attempt with the sequence number, stores the implementation,
    // then connects it. An implementation replaced here is released after the
    // lock is dropped, so the join of its I/O thread never holds the lock.
    void Connect(std::int32_t connectSeq, const std::string& ip, int port, std::shared_ptr<ISkarnSocket> implementation);
    void Close();
    // Sends the whole range; false when there is no connected implementation.
    bool Send(std::span<const std::uint8_t> bytes);
    bool Send(std::string_view bytes);
    bool IsConnected() const;

    std::int32_t ConnectSeq() const { return Attempt().connectSeq; }
    // The attempt of the latest `Connect`; id 0 before the first.
    SocketAttempt Attempt() const;
    // The current implementation (none before the first attempt).
    std::shared_ptr<ISkarnSocket> Implementation() const;

    // What an implementation made for this wrapper subscribes at each
    // `Connect`: the latest attempt's events target, null once the wrapper is
    // gone.
    CurrentSocketEvents EventsOfThis();
    // The latest attempt's events target (made on first use). Keep it weakly.
    std::shared_ptr<ISkarnSocketEvents> EventsTarget();

private:
    class Subscription;

    explicit SkarnSocket(std::shared_ptr<ISocketCommunicator> communicator) : communicator(std::move(communicator)) {}

    mutable std::recursive_mutex _lock;
    std::shared_ptr<ISkarnSocket> skarnSocket;  // under _lock
    const std::shared_ptr<ISocketCommunicator> communicator;
    SocketAttempt attempt;                     // under _lock
    std::shared_ptr<Subscription> subscription;  // under _lock; of attempt
};

}  // namespace Skarn::Socket
