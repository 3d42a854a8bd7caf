#include "realtime/agents/SessionAgent.h"

#include <utility>
#include <vector>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/queue/Communicator.h"
#include "realtime/Core.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/wire/MapFieldReader.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::Session {

namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;
using Skarn::Defines::ErrorCode;
using Skarn::Defines::ResultCodeAuth;
using Skarn::Defines::ResultCodeConnect;

// Base of the session's handlers: errors of a command become the session's
// error event. Every handler has a table of one-shot callbacks by connect
// sequence number; only the connect and socket-close handlers fill theirs.
class SessionCommandHandler : public CommandHandler {
public:
    SessionCommandHandler(Internal::Core& core, SessionAgent& session) : CommandHandler(core, session), sessionAgent(session) {}
    virtual Defines::Commands GetCommand() const = 0;
    void OnError(ErrorCode errorCode) override {
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Error] command " +
                                                       std::to_string(static_cast<int>(GetCommand())) + " code " +
                                                       std::to_string(static_cast<int>(errorCode)));
        sessionAgent.onErrorCommandListeners.Invoke(sessionAgent, errorCode, GetCommand());
    }

protected:
    SessionAgent& sessionAgent;
};

namespace {

template <typename Req, typename Res, Defines::Commands Command>
class DeclaredHandler final : public SessionCommandHandler {
public:
    using SessionCommandHandler::SessionCommandHandler;
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<Req>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<Res>(); }
    Defines::Commands GetCommand() const override { return Command; }
};

// The channel commands are declarations only: their one effect is that an
// error reply or expiry of those messages is reported under their command.
using GetChannelListHandler = DeclaredHandler<proto::GetChannelListReq, proto::GetChannelListRes, Defines::Commands::CHANNEL_LIST>;
using GetChannelInfoHandler = DeclaredHandler<proto::GetChannelInfoReq, proto::GetChannelInfoRes, Defines::Commands::CHANNEL_INFO>;

class PingPongHandler final : public SessionCommandHandler {
public:
    PingPongHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<proto::Pong>(session, [this](Network::InternalPacket&) {
            sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Pong]");
        });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<proto::Ping>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<proto::Pong>(); }
    Defines::Commands GetCommand() const override { return Defines::Commands::PING; }
};

}  // namespace

class ConnectHandler final : public SessionCommandHandler {
public:
    ConnectHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<iproto::InternalConnect>(
            session, [this](Network::InternalPacket& packet) { OnConnectResult(packet); });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalConnect>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalConnect>(); }
    std::int32_t GetRequestDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    std::int32_t GetResponseDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    Defines::Commands GetCommand() const override { return Defines::Commands::CONNECT; }

    bool Attempt(Interface::DelSessionOnConnect onConnect) {
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] called");
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] " + ip + ":" + std::to_string(port));
        auto& communicator = core.communicator();
        if (communicator.IsConnecting() || communicator.IsConnected()) {
            const auto code = communicator.IsConnecting() ? ResultCodeConnect::CONNECT_ALREADY_REQUEST
                                                          : ResultCodeConnect::CONNECT_ALREADY_CONNECTED;
            sessionAgent.onConnectListeners.Invoke(sessionAgent, code);
            if (onConnect) onConnect(sessionAgent, code);
            return false;
        }
        const std::int32_t seq = --connect_seq;
        connectInstantListener.AddInstantHandler(seq, std::move(onConnect));
        // A forced-close mark whose socket event never came must not swallow
        // the close of this new connection.
        communicator.SetForceDisconnect(false);
        if (iSkarnSocket) {
            communicator.Connect(seq, ip, port, iSkarnSocket);
        } else {
            communicator.Connect(seq, ip, port);
        }
        return true;
    }

    std::string ip;
    std::int32_t port = 0;
    std::shared_ptr<Socket::ISkarnSocket> iSkarnSocket;
    std::int32_t connect_seq = -1;

private:
    void OnConnectResult(Network::InternalPacket& packet) {
        iproto::InternalConnect message;
        const bool ok = PacketHelper::Parse(packet.getBytes(), message) && message.result();
        const std::int32_t seq = packet.Seq();
        ResultCodeConnect code = ResultCodeConnect::CONNECT_SUCCESS;
        if (!ok) {
            sessionAgent.endedConnectSeq = seq;
            core.communicator().Clear();
            code = ResultCodeConnect::CONNECT_FAIL;
        }
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Connect] seq " + std::to_string(seq) + " result " +
                                                       std::to_string(static_cast<int>(code)));
        sessionAgent.onConnectListeners.Invoke(sessionAgent, code);
        connectInstantListener.CallInstantListener(seq, sessionAgent, code);
    }

    Network::InstantListener<SessionAgent&, ResultCodeConnect> connectInstantListener;
};

class AuthenticationHandler final : public SessionCommandHandler {
public:
    using SessionCommandHandler::SessionCommandHandler;
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<proto::AuthenticationReq>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<proto::AuthenticationRes>(); }
    Defines::Commands GetCommand() const override { return Defines::Commands::AUTHENTICATE; }

    void Send(SessionAgent::AuthData& auth, Interface::DelSessionOnAuthentication onAuthentication) {
        proto::AuthenticationReq request;
        request.set_account_id(auth.accountId);
        request.set_password(auth.passwd);
        request.set_device_id(auth.deviceId);
        PayloadHelper::AppendTo(auth.payload, *request.mutable_payload());
        Packet packet(request);
        CommandHandler::Request(packet, [this, callback = std::move(onAuthentication)](Network::InternalPacket& reply) {
            OnReply(reply, callback);
        });
    }

private:
    void OnReply(Network::InternalPacket& reply, const Interface::DelSessionOnAuthentication& callback) {
        auto response = PacketHelper::GetMessage<proto::AuthenticationRes>(reply.getPacket());
        // The parsed map keeps no order; the table takes the entries as sent.
        const auto services = response ? MapFieldReader::StringToInt32(reply.getPacket().GetBytes(),
                                                                       proto::AuthenticationRes::kServiceIdsFieldNumber)
                                       : std::nullopt;
        if (!services) {
            core.Logger(LogLevel::Error, "[Session][Authentication] reply does not parse as AuthenticationRes");
            OnError(ErrorCode::SYSTEM_ERROR);
            return;
        }
        auto& agents = core.agentManager();
        agents.ClearServiceIds();
        for (const auto& [name, id] : *services) agents.AddServiceId(name, id);
        const auto result = static_cast<ResultCodeAuth>(response->result_code());
        if (result == ResultCodeAuth::AUTH_SUCCESS && sessionAgent.authData) {
            sessionAgent.SetAccountId(sessionAgent.authData->accountId);
        }
        sessionAgent.SetAuthenticated(result == ResultCodeAuth::AUTH_SUCCESS);
        std::vector<LoginedUserInfo> users;
        for (const auto& user : response->user_list()) {
            try {
                users.emplace_back(agents.GetServiceName(user.service_id()), user.sub_id(), user.user_type(),
                                   user.channel_id());
            } catch (const Exceptions::InvalidServeiceId&) {
                // The server always sends the matching table; an entry it
                // lacks names no service this client can reach.
                core.Logger(LogLevel::Warn, "[Session][Authentication] logged-in user of unknown service id " +
                                                std::to_string(user.service_id()) + " skipped");
            }
        }
        agents.UpdateUserAccountID();
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Authentication] result " +
                                                       std::to_string(static_cast<int>(result)) + ", " +
                                                       std::to_string(users.size()) + " logged-in users");
        const Payload payload = PayloadHelper::ToSkarnPayload(response->payload());
        sessionAgent.onAuthenticationListeners.Invoke(sessionAgent, result, users, response->message(), payload);
        if (callback) {
            const Payload own = payload;
            callback(sessionAgent, result, users, response->message(), own);
        }
    }
};

class InternalSocketCloseHandler final : public SessionCommandHandler {
public:
    InternalSocketCloseHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<iproto::InternalSocketClose>(
            session, [this](Network::InternalPacket& packet) { Handle(packet); });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalSocketClose>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalSocketClose>(); }
    std::int32_t GetRequestDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    std::int32_t GetResponseDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    Defines::Commands GetCommand() const override { return Defines::Commands::SOCKET_CLOSED; }

    Network::InstantListener<SessionAgent&, const std::string&, bool, const Payload&> connectInstantListener;

private:
    void Handle(Network::InternalPacket& packet) {
        const std::int32_t seq = packet.Seq();
        iproto::InternalSocketClose message;
        PacketHelper::Parse(packet.getBytes(), message);
        const bool requested = sessionAgent.requestedCloseSeq == seq;
        if (requested) sessionAgent.requestedCloseSeq.reset();
        // The end of this attempt was reported already (its connect failed, or
        // it closed before): a second report would be a disconnect of a
        // connection that is not there.
        if (!requested && (seq == 0 || seq == sessionAgent.endedConnectSeq)) {
            sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][SocketClosed] stale close of seq " +
                                                           std::to_string(seq) + " ignored");
            return;
        }
        sessionAgent.endedConnectSeq = seq;
        core.communicator().Clear();
        sessionAgent.SetAuthenticated(false);
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][SocketClosed] " + message.reason());
        const Payload payload;
        sessionAgent.onDisconnectListeners.Invoke(sessionAgent, message.reason(), false, payload);
        connectInstantListener.CallInstantListener(seq, sessionAgent, message.reason(), false, payload);
    }
};

class ForceDisconnectHandler final : public SessionCommandHandler {
public:
    ForceDisconnectHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<proto::ForceCloseNoti>(
            session, [this](Network::InternalPacket& packet) { Handle(packet); });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<proto::ForceCloseNoti>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<proto::ForceCloseNoti>(); }
    Defines::Commands GetCommand() const override { return Defines::Commands::FORCE_DISCONNECT; }

private:
    void Handle(Network::InternalPacket& packet) {
        if (packet.GetHeaderErrorCode() == ErrorCode::SYSTEM_ERROR) {
            sessionAgent.onErrorCommandListeners.Invoke(sessionAgent, ErrorCode::SYSTEM_ERROR, GetCommand());
            return;
        }
        auto notice = PacketHelper::GetMessage<proto::ForceCloseNoti>(packet.getPacket());
        if (!notice) {
            core.Logger(LogLevel::Warn, "[Session][ForceDisconnect] body does not parse; closing with an empty payload");
            notice.emplace();
        }
        auto& communicator = core.communicator();
        // Swallow the close event of this socket, if it will raise one.
        if (communicator.IsConnected() || communicator.IsConnecting()) communicator.SetForceDisconnect(true);
        // Not authenticated and nobody logged in before the socket closes, so
        // that close never selects automatic reconnection, and the request
        // gate admits no game request until the next login is answered.
        sessionAgent.SetAuthenticated(false);
        core.agentManager().ResetUserStatesOnSocketClose();
        sessionAgent.endedConnectSeq = communicator.ConnectSeq();
        communicator.Clear();
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][ForceDisconnect]");
        const Payload payload = PayloadHelper::ToSkarnPayload(notice->payload());
        sessionAgent.onDisconnectListeners.Invoke(sessionAgent, "ForceDisconnect", true, payload);
    }
};

SessionAgent::SessionAgent(Internal::Core& core) : Agent(core) {
    AddCommandHandler(std::make_unique<ConnectHandler>(core, *this));
    AddCommandHandler(std::make_unique<AuthenticationHandler>(core, *this));
    AddCommandHandler(std::make_unique<GetChannelListHandler>(core, *this));
    AddCommandHandler(std::make_unique<GetChannelInfoHandler>(core, *this));
    AddCommandHandler(std::make_unique<PingPongHandler>(core, *this));
    AddCommandHandler(std::make_unique<InternalSocketCloseHandler>(core, *this));
    AddCommandHandler(std::make_unique<ForceDisconnectHandler>(core, *this));
    SetServiceName(std::string());
}

Registration SessionAgent::AddSessionListener(Interface::ISessionListener& listener) {
    using namespace Interface;
    auto* l = &listener;
    std::vector<Registration> parts;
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
    auto* handler = GetCommandHandler<ConnectHandler>();
    handler->ip = ip;
    handler->port = port;
    handler->iSkarnSocket = std::move(skarnSocket);
    core.communicator().SetNormalCommunicationUpdater();
    return handler->Attempt(std::move(onConnect));
}

bool SessionAgent::Reconnect() { return GetCommandHandler<ConnectHandler>()->Attempt(nullptr); }

std::int32_t SessionAgent::LastConnectSeq() const { return GetCommandHandler<ConnectHandler>()->connect_seq; }

void SessionAgent::Authenticate(const std::string& deviceId, const std::string& accountId, const std::string& passwd,
                                Payload payload, Interface::DelSessionOnAuthentication onAuthentication) {
    // Neither the password word nor the payload (the id token) is logged.
    LvNetLogger(NetLogLevel::LV4, "[Session][Authenticate] account " + accountId);
    authData = AuthData{accountId, passwd, deviceId, std::move(payload)};
    GetCommandHandler<AuthenticationHandler>()->Send(*authData, std::move(onAuthentication));
}

void SessionAgent::Disconnect(Interface::DelSessionOnDisconnect onDisconnect) {
    auto& communicator = core.communicator();
    const std::int32_t seq = communicator.ConnectSeq();
    LvNetLogger(NetLogLevel::LV4, "[Session][Disconnect] seq " + std::to_string(seq));
    if (communicator.IsConnected()) {
        communicator.CloseWithoutReconnect();
    } else {
        core.agentManager().ResetUserStatesOnSocketClose();
        requestedCloseSeq = seq;
        PostSocketClose(seq, "Disconnect");
    }
    AddDisconnectCallback(seq, std::move(onDisconnect));
}

bool SessionAgent::Ping() {
    Packet ping{proto::Ping()};
    return Send(ping);
}

void SessionAgent::InternalSocketClose(std::int32_t connectSeq, const std::string& reason) {
    if (connectSeq == 0 || connectSeq == endedConnectSeq) {
        core.LvNetLogger(NetLogLevel::LV4, "[Session][SocketClosed] stale close of seq " + std::to_string(connectSeq) +
                                               " ignored");
        return;
    }
    core.agentManager().ResetUserStatesOnSocketClose();
    PostSocketClose(connectSeq, reason);
}

void SessionAgent::PostSocketClose(std::int32_t connectSeq, const std::string& reason) {
    iproto::InternalSocketClose message;
    message.set_reason(reason);
    const std::int32_t index = AgentHelper::MsgIndexOf<iproto::InternalSocketClose>();
    Network::Header header(RealtimeProtocols::kInternalProtoId, index);
    header.MutableBaseHeader().set_service_id(-1);
    header.MutableBaseHeader().set_seq(connectSeq);
    Receive(Network::InternalPacket(std::move(header),
                                    Packet(RealtimeProtocols::kInternalProtoId, index, message.SerializeAsString())));
}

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

void SessionAgent::CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) {
    onErrorCustomCommandListeners.Invoke(*this, errorCode, msgName);
}

}  // namespace Skarn::Session
