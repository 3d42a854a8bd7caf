#pragma once
// `MATCH_USER_TIMEOUT`: matchmaking found no match within the time limit of the server.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchUserTimeoutHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::MatchUserTimeout, Defines::Commands::MATCH_USER_TIMEOUT> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::MatchUserTimeout& push) override {
        (void)push;
        Trace("[User][MatchUserTimeout]");
        userAgent.onMatchUserTimeoutListeners.Invoke(userAgent);
    }
};

}  // namespace Skarn::User::Command
