#pragma once
// The `MOVE_SERVICE` command: declared so that an error reply to MoveServiceRes or an expired
// MoveServiceReq is reported as an error of this command. No operation sends it.
#include "base.pb.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class MoveServiceHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::MoveServiceReq,
                                  com::velgrin::skarn::common::protocol::MoveServiceRes, Defines::Commands::MOVE_SERVICE> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
};

}  // namespace Skarn::User::Command
