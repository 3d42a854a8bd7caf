#pragma once
// The socket seam of the realtime library: what a socket implementation
// offers (`ISkarnSocket`) and the four events it raises (`ISkarnSocketEvents`).
// Pulls in no asio or OpenSSL.
//
// Threading contract of every implementation in this folder:
// - `Connect`, `IsConnected`, `Send` and `Close` may be called from any
//   thread; callers serialise them (the `SkarnSocket` wrapper does, with its
//   one lock).
// - `Connect` returns at once and never throws for bad input or an
//   unreachable peer: the outcome arrives as events. Connected is raised once
//   the session is ready (after the TLS handshake for the secure socket); a
//   failed attempt raises an error (when there is one to report) and then
//   closed, never connected.
// - Events arrive on the implementation's own I/O thread, with one exception:
//   `Close` raises the closed event itself, on the calling thread, before it
//   returns (unless the I/O thread raised it already). So a caller that
//   ignores events for the duration of `Close` sees none of that session.
// - Closed is raised at most once per connection attempt, whoever closed,
//   and after it that attempt raises nothing new. A callback that the I/O
//   thread had already entered when `Close` was called may still be running
//   while `Close` returns.
// - Callbacks may call back into the socket (for example `IsConnected`); the
//   library's own subscriptions never do: they only queue the event for the
//   pump (SkarnSocket.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace Skarn::Socket {

// A socket failure as a value: the system or TLS error and a readable text.
struct SocketException {
    std::error_code code;
    std::string message;

    const std::string& what() const { return message; }
};

// The event entry points an implementation reports to: the subscription a
// `SkarnSocket` makes for each attempt; tests can implement them directly.
class ISkarnSocketEvents {
public:
    virtual ~ISkarnSocketEvents() = default;
    virtual void OnConnect() = 0;
    virtual void OnDisconnect() = 0;
    // `buffer[offset .. offset + length)` is valid only during the call.
    virtual void Received(const std::uint8_t* buffer, std::size_t offset, std::size_t length) = 0;
    virtual void OnErrors(const SocketException& exception) = 0;
};

// How an implementation finds the events target to subscribe at each
// `Connect`: the subscription of the attempt the connector's current socket
// wrapper is starting. The implementation keeps only a weak reference, so an
// attempt replaced by the next one, or a destroyed wrapper, simply stops
// receiving.
using CurrentSocketEvents = std::function<std::shared_ptr<ISkarnSocketEvents>()>;

class ISkarnSocket {
public:
    virtual ~ISkarnSocket() = default;
    // `ip` is an IPv4 or IPv6 literal or a host name.
    virtual void Connect(const std::string& ip, int port) = 0;
    virtual bool IsConnected() const = 0;
    // Queues `data[offset .. offset + length)` for sending; false (bytes
    // dropped) when the socket is not connected.
    virtual bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) = 0;
    virtual void Close() = 0;
};

}  // namespace Skarn::Socket
