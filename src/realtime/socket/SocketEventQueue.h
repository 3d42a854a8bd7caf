#pragma once
// The communicator's end of its socket wrappers: the socket's I/O threads
// push events here and the pump takes them, in the order they happened.
//
// Threading: every member may be called from any thread; each call holds the
// queue's one lock for its own duration and never calls out. The queue is
// shared by the wrappers' subscriptions, so an I/O thread still finishing a
// callback after the communicator has gone touches only this object; once
// `Close` has run, pushes are dropped.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "realtime/socket/SkarnSocket.h"

namespace Skarn::Internal {

struct SocketEvent {
    enum class Kind { Connected, Closed, Received, Error };

    Kind kind = Kind::Closed;
    Socket::SocketAttempt attempt;
    std::string reason;               // Closed
    std::vector<std::uint8_t> bytes;  // Received
    Socket::SocketException error;    // Error
};

class SocketEventQueue final : public Socket::ISocketCommunicator {
public:
    void onConnect(const Socket::SocketAttempt& attempt) override;
    void onDisconnect(const Socket::SocketAttempt& attempt, const std::string& reason) override;
    void Receive(const Socket::SocketAttempt& attempt, const std::uint8_t* bytes, std::size_t offset,
                 std::size_t count) override;
    void onError(const Socket::SocketAttempt& attempt, const Socket::SocketException& exception) override;

    // Takes the oldest event; false when there is none.
    bool TryPop(SocketEvent& out);
    // Blocks until an event is waiting or `limit` has passed; whether one is.
    bool WaitForEvent(std::chrono::milliseconds limit);
    // Drops what is queued and every later push.
    void Close();

private:
    void Push(SocketEvent event);

    std::mutex mutex;
    std::condition_variable pushed;
    std::deque<SocketEvent> events;  // under mutex
    bool closed = false;             // under mutex
};

}  // namespace Skarn::Internal
