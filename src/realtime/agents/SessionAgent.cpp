/*
 * Runs the session side of a connection: it starts connects, authentication and closes, and passes
 * session events to subscribed listeners. The constructor registers one command handler per
 * command, and the public methods mostly look up a handler by type, fill it and let it act. A
 * close takes a detour: it is packed as an internal packet and given to Receive, so it is handled
 * like a received message and not inside the call. The connect sequence number ties a close to its
 * connection and to the callbacks filed for it.
 */
#include "realtime/agents/SessionAgent.h"

#include <utility>
#include <vector>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/commands/session/AuthenticationHandler.h"
#include "realtime/commands/session/ConnectHandler.h"
#include "realtime/commands/session/ForceDisconnectHandler.h"
#include "realtime/commands/session/InternalSocketCloseHandler.h"
#include "realtime/commands/session/PingPongHandler.h"
#include "realtime/commands/session/SessionCommandHandler.h"
#include "realtime/queue/Communicator.h"

namespace Skarn::Session {

namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;
using Skarn::Defines::ErrorCode;
using Skarn::Defines::ResultCodeAuth;
using Skarn::Defines::ResultCodeConnect;

SessionAgent::SessionAgent(Internal::Core& core) : Agent(core) {
    // Later methods look up the connect, authentication and socket close handlers by type and use
    // the result without a null check, so these registrations must stay in place.
    AddCommandHandler(std::make_unique<ConnectHandler>(core, *this));
    AddCommandHandler(std::make_unique<AuthenticationHandler>(core, *this));
    AddCommandHandler(std::make_unique<GetChannelListHandler>(core, *this));
    AddCommandHandler(std::make_unique<GetChannelInfoHandler>(core, *this));
    AddCommandHandler(std::make_unique<PingPongHandler>(core, *this));
    AddCommandHandler(std::make_unique<InternalSocketCloseHandler>(core, *this));
    AddCommandHandler(std::make_unique<ForceDisconnectHandler>(core, *this));
    SetServiceName(std::string());
}

// The lambdas hold a plain pointer, so the listener must outlive its subscriptions. Adding the
// same listener twice is not filtered here and subscribes it twice.
Registration SessionAgent::AddSessionListener(Interface::ISessionListener& listener) {
    using namespace Interface;
    auto* l = &listener;
    std::vector<Registration> parts;
    // A generic lambda, because each event has a different delegate type; it gathers the nine
    // registrations so that one returned object can stand for them.
    auto add = [&parts](auto& event, auto handler) { parts.push_back(event.Subscribe(std::move(handler))); };
    add(onConnectListeners, [l](SessionAgent& s, Skarn::Defines::ResultCodeConnect r) { l->OnConnect(s, r); });
    add(onReconnectStartListeners, [l](SessionAgent& s, std::int32_t n) { l->OnReconnectStart(s, n); });
    add(onReconnectFinishListeners, [l](SessionAgent& s, std::int32_t n, const Payload& p) { l->OnReconnectFinish(s, n, p); });
    add(onAuthenticationListeners, [l](SessionAgent& s, Skarn::Defines::ResultCodeAuth r,
                                     const std::vector<LoginedUserInfo>& u, const std::string& m,
                                     const Payload& p) { l->OnAuthentication(s, r, u, m, p); });
    add(onChannelListListeners, [l](SessionAgent& s, Skarn::Defines::ResultCodeChannelList r,
                                  const std::vector<std::string>& c) { l->OnChannelList(s, r, c); });
    add(onChannelInfoListeners, [l](SessionAgent& s, Skarn::Defines::ResultCodeChannelInfo r,
                                  const std::vector<Payload>& c) { l->OnChannelInfo(s, r, c); });
    add(onDisconnectListeners, [l](SessionAgent& s, const std::string& r, bool f, const Payload& p) {
        l->OnDisconnect(s, r, f, p);
    });
    add(onErrorCommandListeners, [l](SessionAgent& s, ErrorCode e, Defines::Commands c) {
        // The cast picks one base, since OnError is declared in two and a plain call would be
        // ambiguous.
        static_cast<ISessionOnErrorCommand*>(l)->OnError(s, e, c);
    });
    add(onErrorCustomCommandListeners, [l](SessionAgent& s, ErrorCode e, const std::string& c) {
        static_cast<ISessionOnErrorCustomCommand*>(l)->OnError(s, e, c);
    });
    LvNetLogger(NetLogLevel::LV4, "[Session][AddSessionListener]");
    return Registration::All(std::move(parts));
}

bool SessionAgent::Connect(const std::string& ip, std::int32_t port, std::shared_ptr<Socket::ISkarnSocket> skarnSocket,
                           Interface::DelSessionOnConnect onConnect) {
    // The connection this attempt replaces may have reported more (a close
    // that selects the updater): that comes first, as it happened first.
    core.communicator().ApplySocketEvents();
    // Address and socket are stored in the handler, not passed to Attempt, which is what lets
    // Reconnect try again without arguments.
    auto* handler = GetCommandHandler<ConnectHandler>();
    handler->ip = ip;
    handler->port = port;
    handler->iSkarnSocket = std::move(skarnSocket);
    // Must follow ApplySocketEvents: an old close applied later could replace the updater chosen
    // here for the new attempt.
    core.communicator().SetNormalCommunicationUpdater();
    return handler->Attempt(std::move(onConnect));
}

// Uses the address and socket left by the last Connect, and files no callback for the attempt.
bool SessionAgent::Reconnect() { return GetCommandHandler<ConnectHandler>()->Attempt(nullptr); }

std::int32_t SessionAgent::LastConnectSeq() const { return GetCommandHandler<ConnectHandler>()->connect_seq; }

void SessionAgent::Authenticate(const std::string& deviceId, const std::string& accountId, const std::string& passwd,
                                Payload payload, Interface::DelSessionOnAuthentication onAuthentication) {
    // Neither the password word nor the payload (the id token) is logged.
    LvNetLogger(NetLogLevel::LV4, "[Session][Authenticate] account " + accountId);
    // AuthData is ordered account, password, device, while the parameters start with the device;
    // all are strings, so a slip compiles. The payload is moved from here, so Send has to read the
    // stored copy.
    authData = AuthData{accountId, passwd, deviceId, std::move(payload)};
    GetCommandHandler<AuthenticationHandler>()->Send(*authData, std::move(onAuthentication));
}

// With an open connection the communicator closes it; otherwise no socket close will follow, so
// the method resets the user states and posts the close itself.
void SessionAgent::Disconnect(Interface::DelSessionOnDisconnect onDisconnect) {
    auto& communicator = core.communicator();
    // Read before closing, so that the close and the callback use the same number.
    const std::int32_t seq = communicator.ConnectSeq();
    LvNetLogger(NetLogLevel::LV4, "[Session][Disconnect] seq " + std::to_string(seq));
    if (communicator.IsConnected()) {
        communicator.CloseWithoutReconnect();
    } else {
        core.agentManager().ResetUserStatesOnSocketClose();
        // Set before posting, so the value is in place when the close is handled.
        requestedCloseSeq = seq;
        // Bypasses the stale check of InternalSocketClose, so a close is posted even when the
        // sequence number is 0.
        PostSocketClose(seq, "Disconnect");
    }
    // Filing after the close request is in time because the close is handled during a later
    // update.
    AddDisconnectCallback(seq, std::move(onDisconnect));
}

bool SessionAgent::Ping() {
    Packet ping{proto::Ping()};
    return Send(ping);
}

// Drops closes of no connection or of one that has ended. With endedConnectSeq 3, a close of 3 is
// ignored, while a close of 4 resets the users and is posted.
void SessionAgent::InternalSocketClose(std::int32_t connectSeq, const std::string& reason) {
    if (connectSeq == 0 || connectSeq == endedConnectSeq) {
        core.LvNetLogger(NetLogLevel::LV4, "[Session][SocketClosed] stale close of seq " + std::to_string(connectSeq) +
                                               " ignored");
        return;
    }
    // User states change at once; the session's own event waits for the posted packet.
    core.agentManager().ResetUserStatesOnSocketClose();
    PostSocketClose(connectSeq, reason);
}

void SessionAgent::PostSocketClose(std::int32_t connectSeq, const std::string& reason) {
    iproto::InternalSocketClose message;
    message.set_reason(reason);
    const std::int32_t index = AgentHelper::MsgIndexOf<iproto::InternalSocketClose>();
    Network::Header header(RealtimeProtocols::kInternalProtoId, index);
    header.MutableBaseHeader().set_service_id(-1);
    // Carries the connect number in the ordinary sequence field, the same number that
    // AddDisconnectCallback files under.
    header.MutableBaseHeader().set_seq(connectSeq);
    // Header and packet must name the same protocol id and message index.
    Receive(Network::InternalPacket(std::move(header),
                                    Packet(RealtimeProtocols::kInternalProtoId, index, message.SerializeAsString())));
}

// An empty handler is ignored by AddInstantHandler, so Disconnect may pass one on unchecked.
void SessionAgent::AddDisconnectCallback(std::int32_t connectSeq, DisconnectHandler handler) {
    GetCommandHandler<InternalSocketCloseHandler>()->connectInstantListener.AddInstantHandler(connectSeq,
                                                                                               std::move(handler));
}

void SessionAgent::OnReconnectStart(std::int32_t reconnectNo) {
    LvNetLogger(NetLogLevel::LV4, "[Session][ReconnectStart] " + std::to_string(reconnectNo));
    onReconnectStartListeners.Invoke(*this, reconnectNo);
}

void SessionAgent::OnReconnectFinish(std::int32_t reconnectNo, const Payload& payload) {
    LvNetLogger(NetLogLevel::LV4, "[Session][ReconnectFinish] " + std::to_string(reconnectNo));
    onReconnectFinishListeners.Invoke(*this, reconnectNo, payload);
}

// The name reaches listeners as the command argument of the string form of OnError.
void SessionAgent::CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) {
    onErrorCustomCommandListeners.Invoke(*this, errorCode, msgName);
}

}  // namespace Skarn::Session
