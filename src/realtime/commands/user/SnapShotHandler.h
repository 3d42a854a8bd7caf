#pragma once
// The `SNAPSHOT` command: declared so that an error reply to SnapshotRes or an expired
// SnapshotReq is reported as an error of this command. No operation sends it.
#include "base.pb.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class SnapShotHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::SnapshotReq,
                                  com::velgrin::skarn::common::protocol::SnapshotRes, Defines::Commands::SNAPSHOT> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
};

}  // namespace Skarn::User::Command
