#pragma once
// The `MOVE_CHANNEL` command: declared so that an error reply to MoveChannelRes or an expired
// MoveChannelReq is reported as an error of this command. No operation sends it.
#include "base.pb.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class MoveChannelHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::MoveChannelReq,
                                  com::velgrin::skarn::common::protocol::MoveChannelRes, Defines::Commands::MOVE_CHANNEL> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
};

}  // namespace Skarn::User::Command
