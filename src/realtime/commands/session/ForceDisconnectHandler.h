#pragma once
// `FORCE_DISCONNECT`: the server's forced close logs everyone out and closes
// the socket without automatic reconnection.

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/commands/session/SessionCommandHandler.h"
#include "realtime/queue/Communicator.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::Session {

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
        if (packet.GetHeaderErrorCode() == Skarn::Defines::ErrorCode::SYSTEM_ERROR) {
            sessionAgent.onErrorCommandListeners.Invoke(sessionAgent, Skarn::Defines::ErrorCode::SYSTEM_ERROR, GetCommand());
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

}  // namespace Skarn::Session
