#pragma once
// `PING`: the pong of the ping the updater sends; logged, nothing else.
#include <cstdint>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/commands/session/SessionCommandHandler.h"

namespace Skarn::Session {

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

}  // namespace Skarn::Session
