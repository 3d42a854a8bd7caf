#pragma once
// Base of the session agent's command handlers, and the handlers that only
// declare a command (no listener of their own).
#include <cstdint>
#include <string>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/commands/CommandHandler.h"

namespace Skarn::Session {

// The wire messages, for every session handler.
namespace proto = com::velgrin::skarn::common::protocol;
namespace iproto = com::velgrin::skarn::internal::protocol;

// Base of the session's handlers: errors of a command become the session's
// error event. Every handler has a table of one-shot callbacks by connect
// sequence number; only the connect and socket-close handlers fill theirs.
class SessionCommandHandler : public CommandHandler {
public:
    SessionCommandHandler(Internal::Core& core, SessionAgent& session) : CommandHandler(core, session), sessionAgent(session) {}
    virtual Defines::Commands GetCommand() const = 0;
    void OnError(Skarn::Defines::ErrorCode errorCode) override {
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Error] command " +
                                                       std::to_string(static_cast<int>(GetCommand())) + " code " +
                                                       std::to_string(static_cast<int>(errorCode)));
        sessionAgent.onErrorCommandListeners.Invoke(sessionAgent, errorCode, GetCommand());
    }

protected:
    SessionAgent& sessionAgent;
};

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

}  // namespace Skarn::Session
