#pragma once
// The `MATCH_ROOM` command: declared so that an error reply to MatchRoomRes or an expired
// MatchRoomReq is reported as an error of this command. No operation sends it.
#include "base.pb.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class MatchRoomHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::MatchRoomReq,
                                  com::velgrin::skarn::common::protocol::MatchRoomRes, Defines::Commands::MATCH_ROOM> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
};

}  // namespace Skarn::User::Command
