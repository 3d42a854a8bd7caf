#pragma once
// `LOGOUT`: sends `LogoutReq` while logged in; answers success at once, without
// asking the server, while logged out.
#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/commands/user/UserCommandHandler.h"

namespace Skarn::User::Command {

class LogoutHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::LogoutReq,
                                  com::velgrin::skarn::common::protocol::LogoutRes, Defines::Commands::LOGOUT> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
    bool Logout(Interface::DelUserOnLogout onLogout);

private:
    void OnReply(Network::InternalPacket& packet, const Interface::DelUserOnLogout& onLogout);
};

}  // namespace Skarn::User::Command
