#pragma once
// `SOCKET_CLOSED`: the internal close message of an attempt becomes the
// session's disconnect event, once per attempt.
#include <string>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/InstantListener.h"
#include "realtime/commands/session/SessionCommandHandler.h"
#include "realtime/queue/Communicator.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Session {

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

}  // namespace Skarn::Session
