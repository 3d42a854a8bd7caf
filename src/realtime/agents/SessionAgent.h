#pragma once
// The connection's agent (service "" = id -1, empty sub id): opens the socket,
// authenticates the account, keeps the connection alive with pings, reports
// every end of a connection (failed attempt, lost socket, close on request,
// close forced by the server) and rebuilds the service table from the
// authentication reply. Seven command handlers do the work, in this order:
// connect, authentication, channel list, channel info, ping-pong, socket
// close, forced close.
//
// Connect attempts are numbered -2, -3, ...; the number files the attempt's
// one-shot connect and disconnect callbacks and never collides with a
// request's seq (those are positive).
//
// Threading: every operation, event and one-shot callback runs on the pump
// thread; events fire during `Connector::Update`, never inside the call that
// caused them.
//
// Credentials: the password word and the payload (which carries the game's
// id token) are never written to a log; message bodies are logged only
// through `LogRedactor`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "realtime/ErrorCode.h"
#include "realtime/MulticastDelegate.h"
#include "realtime/agents/Agent.h"
#include "realtime/agents/ISessionListener.h"
#include "realtime/agents/InstantListener.h"
#include "realtime/agents/SessionDefines.h"
#include "realtime/socket/ISkarnSocket.h"
#include "realtime/wire/Payload.h"

namespace Skarn::Session {

class SessionAgent : public Agent {
public:
    using DisconnectHandler = Interface::DelSessionOnDisconnect;

    // The arguments of the last `Authenticate`, kept for reconnection.
    struct AuthData {
        std::string accountId;
        std::string passwd;
        std::string deviceId;
        Payload payload;
    };

    explicit SessionAgent(Internal::Core& core);

    // Appends the listener's nine methods to the nine events until the
    // returned handle ends (keep it beside the listener); the agent going
    // first leaves the handle with nothing to do.
    Registration AddSessionListener(Interface::ISessionListener& listener);

    // Stores the address and socket implementation (null: plain TCP), makes
    // the normal updater current and starts an attempt. False when the
    // connection is busy: listeners and `onConnect` then get
    // CONNECT_ALREADY_REQUEST (3) or CONNECT_ALREADY_CONNECTED (2) at once.
    bool Connect(const std::string& ip, std::int32_t port, std::shared_ptr<Socket::ISkarnSocket> skarnSocket,
                 Interface::DelSessionOnConnect onConnect = nullptr);
    // Sends `AuthenticationReq`; `onAuthentication` gets the reply once. An
    // error reply or an expiry raises only the error event (AUTHENTICATE).
    void Authenticate(const std::string& deviceId, const std::string& accountId, const std::string& passwd,
                      Payload payload = {}, Interface::DelSessionOnAuthentication onAuthentication = nullptr);
    // Ends the connection without automatic reconnection; the disconnect
    // event and `onDisconnect` follow at a later dispatch (reason
    // "Disconnect" when there was no connection).
    void Disconnect(Interface::DelSessionOnDisconnect onDisconnect = nullptr);

    // Library-internal.
    // An attempt to the stored address; the current updater stays.
    bool Reconnect();
    // One `Ping`, one-way (no seq, no time-out, no reply callback).
    bool Ping();
    // An established connection's socket closed (applied by the pump): user
    // agents forget their login and room state at once; the disconnect is
    // reported at the next dispatch. A close of an attempt whose end was reported
    // already (a failed connect, a close reported before) is dropped.
    void InternalSocketClose(std::int32_t connectSeq, const std::string& reason);
    // Files a one-shot disconnect callback under a connect sequence number.
    void AddDisconnectCallback(std::int32_t connectSeq, DisconnectHandler handler);
    void OnReconnectStart(std::int32_t reconnectNo);
    void OnReconnectFinish(std::int32_t reconnectNo, const Payload& payload);
    void CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) override;

    bool IsAuthenticated() const { return Authenticated; }
    void SetAuthenticated(bool value) { Authenticated = value; }
    // Null before the first `Authenticate`.
    const AuthData* GetAuthData() const { return authData ? &*authData : nullptr; }
    // The last connect sequence number handed out (-1 before the first).
    std::int32_t LastConnectSeq() const;

    MulticastDelegate<SessionAgent&, Skarn::Defines::ResultCodeConnect> onConnectListeners;
    MulticastDelegate<SessionAgent&, std::int32_t> onReconnectStartListeners;
    MulticastDelegate<SessionAgent&, std::int32_t, const Payload&> onReconnectFinishListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ResultCodeAuth, const std::vector<LoginedUserInfo>&,
                      const std::string&, const Payload&>
        onAuthenticationListeners;
    // Declared for listeners; nothing raises them.
    MulticastDelegate<SessionAgent&, Skarn::Defines::ResultCodeChannelList, const std::vector<std::string>&>
        onChannelListListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ResultCodeChannelInfo, const std::vector<Payload>&>
        onChannelInfoListeners;
    MulticastDelegate<SessionAgent&, const std::string&, bool, const Payload&> onDisconnectListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ErrorCode, Defines::Commands> onErrorCommandListeners;
    MulticastDelegate<SessionAgent&, Skarn::Defines::ErrorCode, const std::string&> onErrorCustomCommandListeners;

private:
    friend class ConnectHandler;
    friend class AuthenticationHandler;
    friend class InternalSocketCloseHandler;
    friend class ForceDisconnectHandler;

    // Queues the socket-close message for the socket-close handler.
    void PostSocketClose(std::int32_t connectSeq, const std::string& reason);

    bool Authenticated = false;
    std::optional<AuthData> authData;
    // The connect sequence number whose end (failed attempt or close) was
    // reported last; 0 (a wrapper that never connected) until then. A close
    // that names it is stale.
    std::int32_t endedConnectSeq = 0;
    // A close that `Disconnect` posted without a connection: always reported.
    std::optional<std::int32_t> requestedCloseSeq;
};

}  // namespace Skarn::Session
