#pragma once
// The `JOIN_ROOM` command: declared so that an error reply to JoinRoomRes or an expired
// JoinRoomReq is reported as an error of this command. No operation sends it.
#include "base.pb.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class JoinRoomHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::JoinRoomReq,
                                  com::velgrin::skarn::common::protocol::JoinRoomRes, Defines::Commands::JOIN_ROOM> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
};

}  // namespace Skarn::User::Command
