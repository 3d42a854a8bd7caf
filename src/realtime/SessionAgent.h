#pragma once
// The connection's agent (service "" = id -1, empty sub id). This is the part
// the connector's pump relies on: the authenticated flag, pings, and the
// socket-close path. It holds two command handlers: the socket-close handler
// (clears the communicator and reports the disconnect) and the ping-pong
// handler (traces pongs). Connecting and authenticating build on top.
//
// Threading: pump thread, except `InternalSocketClose` (called from the
// socket's close notification, any thread: it only resets the user agents'
// locked state and queues a message) and the atomic authenticated flag. Events
// are raised on the pump thread during `Connector::Update`.
#include <atomic>
#include <cstdint>
#include <string>

#include "realtime/Agent.h"
#include "realtime/ErrorCode.h"
#include "realtime/InstantListener.h"
#include "realtime/MulticastDelegate.h"
#include "realtime/Payload.h"

namespace Skarn::Session {

namespace Defines {
// The session's command ids.
enum class Commands : std::int32_t {
    CONNECT = 0,
    AUTHENTICATE = 1,
    CHANNEL_LIST = 2,
    CHANNEL_INFO = 3,
    SOCKET_CLOSED = 4,
    PING = 5,
    FORCE_DISCONNECT = 6,
};
}  // namespace Defines

class SessionAgent : public Agent {
public:
    using DisconnectHandler = std::function<void(SessionAgent&, const std::string& reason, bool force, const Payload&)>;

    explicit SessionAgent(Internal::Core& core);

    bool IsAuthenticated() const { return Authenticated.load(std::memory_order_acquire); }
    void SetAuthenticated(bool value) { Authenticated.store(value, std::memory_order_release); }

    // One `Ping`, one-way (no seq, no time-out, no reply callback).
    bool Ping();
    // An established connection's socket closed: user agents forget their
    // login and room state at once; the disconnect is reported at the next
    // dispatch (through an `InternalSocketClose` packet with seq = connectSeq).
    void InternalSocketClose(std::int32_t connectSeq, const std::string& reason);
    // Files a one-shot disconnect callback under a connect sequence number.
    void AddDisconnectCallback(std::int32_t connectSeq, DisconnectHandler handler);

    void CallCustomTimeoutListener(const std::string& msgName) override;

    MulticastDelegate<SessionAgent&, const std::string&, bool, const Payload&> onDisconnectListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ErrorCode, Defines::Commands> onErrorCommandListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ErrorCode, const std::string&> onErrorCustomCommandListeners;

private:
    friend class InternalSocketCloseHandler;

    std::atomic<bool> Authenticated{false};
    Network::InstantListener<SessionAgent&, const std::string&, bool, const Payload&> disconnectInstantListener;
};

}  // namespace Skarn::Session
