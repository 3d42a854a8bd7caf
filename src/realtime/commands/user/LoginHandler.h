/*
 * Splits a login into the sending half, which callers use, and a private reply half, which runs
 * when the response arrives and works on the same agent.
 */
#pragma once
// `LOGIN`: sends `LoginReq` and applies its reply to the agent's state.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"

namespace Skarn::User::Command {

class LoginHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::LoginReq,
                                  com::velgrin::skarn::common::protocol::LoginRes, Defines::Commands::LOGIN> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;
    bool Login(const std::string& userType, const std::string& channelId, Payload payload, Interface::DelUserOnLogin onLogin);

private:
    // Tells the login listeners first, then `onLogin` if one was given.
    void OnReply(Network::InternalPacket& packet, const Interface::DelUserOnLogin& onLogin);
};

}  // namespace Skarn::User::Command
