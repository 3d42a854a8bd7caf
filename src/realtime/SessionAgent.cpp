/*
 * Implements the session's pings and the path of a closed socket. A close starts in
 * `InternalSocketClose`, which resets the users' state on the calling thread and queues a locally
 * built packet. When that packet is dispatched, the socket-close handler clears the communicator,
 * drops the authenticated flag and only then tells the listeners. The connect sequence number
 * travels in the packet's header and selects the one-shot callback to run.
 */
#include "realtime/SessionAgent.h"

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/AgentHelper.h"
#include "realtime/AgentManager.h"
#include "realtime/Communicator.h"
#include "realtime/Core.h"

namespace Skarn::Session {

namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;

namespace {

// Base of the session's handlers: errors of a command become the session's
// error event.
class SessionCommandHandler : public CommandHandler {
public:
    SessionCommandHandler(Internal::Core& core, SessionAgent& session) : CommandHandler(core, session), session(session) {}
    virtual Defines::Commands GetCommand() const = 0;
    void OnError(Skarn::Defines::ErrorCode errorCode) override {
        session.onErrorCommandListeners.Invoke(session, errorCode, GetCommand());
    }

protected:
    SessionAgent& session;
};

class PingPongHandler final : public SessionCommandHandler {
public:
    // The listener writes `this->session` because the constructor's parameter hides the member of
    // the same name, and the lambda captures only `this`.
    PingPongHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<proto::Pong>(session, [this](Network::InternalPacket&) {
            this->session.LvNetLogger(NetLogLevel::LV4, "[Session][Pong]");
        });
    }
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<proto::Ping>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<proto::Pong>(); }
    Defines::Commands GetCommand() const override { return Defines::Commands::PING; }
};

}  // namespace

// Stays outside the unnamed namespace because `SessionAgent` befriends
// `Skarn::Session::InternalSocketCloseHandler`; a class inside it would be a different type
// without access to `disconnectInstantListener`.
class InternalSocketCloseHandler final : public SessionCommandHandler {
public:
    InternalSocketCloseHandler(Internal::Core& core, SessionAgent& session) : SessionCommandHandler(core, session) {
        AgentHelper::AddPacketListener<iproto::InternalSocketClose>(
            session, [this](Network::InternalPacket& packet) { Handle(packet); });
    }
    // Request and response name the same type: this message is made by the client itself and has
    // no reply counterpart.
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalSocketClose>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<iproto::InternalSocketClose>(); }
    std::int32_t GetRequestDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    std::int32_t GetResponseDescId() const override { return RealtimeProtocols::kInternalProtoId; }
    Defines::Commands GetCommand() const override { return Defines::Commands::SOCKET_CLOSED; }

private:
    // State is cleared before any listener runs, so a disconnect handler that calls
    // `IsAuthenticated` already gets false.
    void Handle(Network::InternalPacket& packet) {
        core.communicator().Clear();
        session.SetAuthenticated(false);
        iproto::InternalSocketClose message;
        const auto& body = packet.getBytes();
        message.ParseFromArray(body.data(), static_cast<int>(body.size()));
        session.LvNetLogger(NetLogLevel::LV4, "[Session][SocketClosed] " + message.reason());
        const Payload payload;
        session.onDisconnectListeners.Invoke(session, message.reason(), false, payload);
        // Permanent listeners run first, then the callback filed under this connect number: after
        // a close with `connectSeq` 7, the one added under 7 is called.
        session.disconnectInstantListener.CallInstantListener(packet.Seq(), session, message.reason(), false, payload);
    }
};

// Each handler registers its packet listener on this agent from its own constructor, so the
// `Agent` base must already be built, which the initializer guarantees.
SessionAgent::SessionAgent(Internal::Core& core) : Agent(core) {
    AddCommandHandler(std::make_unique<InternalSocketCloseHandler>(core, *this));
    AddCommandHandler(std::make_unique<PingPongHandler>(core, *this));
    SetServiceName(std::string());
}

bool SessionAgent::Ping() {
    Packet ping{proto::Ping()};
    return Send(ping);
}

// The user states are reset before the packet is queued, so they are already cleared when the
// disconnect is reported.
void SessionAgent::InternalSocketClose(std::int32_t connectSeq, const std::string& reason) {
    core.agentManager().ResetUserStatesOnSocketClose();
    iproto::InternalSocketClose message;
    message.set_reason(reason);
    const std::int32_t index = AgentHelper::MsgIndexOf<iproto::InternalSocketClose>();
    // Descriptor id and index must equal what the socket-close handler returns for its response,
    // since they identify the message it listens for.
    Network::Header header(RealtimeProtocols::kInternalProtoId, index);
    // -1 is the session's own service id, which addresses the packet to this agent rather than to
    // a user's.
    header.MutableBaseHeader().set_service_id(-1);
    header.MutableBaseHeader().set_seq(connectSeq);
    Receive(Network::InternalPacket(std::move(header),
                                    Packet(RealtimeProtocols::kInternalProtoId, index, message.SerializeAsString())));
}

void SessionAgent::AddDisconnectCallback(std::int32_t connectSeq, DisconnectHandler handler) {
    disconnectInstantListener.AddInstantHandler(connectSeq, std::move(handler));
}

// Reports the expiry of a custom message by its name, since such a message has no entry in
// `Commands`.
void SessionAgent::CallCustomTimeoutListener(const std::string& msgName) {
    onErrorCustomCommandListeners.Invoke(*this, Skarn::Defines::ErrorCode::TIMEOUT, msgName);
}

}  // namespace Skarn::Session
