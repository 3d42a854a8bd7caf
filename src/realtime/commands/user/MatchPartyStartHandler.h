#pragma once
// `MATCH_PARTY_START`: party matchmaking started, a push. The client sends no
// party request; the command names it only for error routing.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchPartyStartHandler final
    : public UserPushHandler<com::velgrin::skarn::common::protocol::MatchPartyStartResOrNoti, Defines::Commands::MATCH_PARTY_START,
                             com::velgrin::skarn::common::protocol::MatchPartyStartReq> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::MatchPartyStartResOrNoti& push) override {
        Trace("[User][MatchPartyStart][result:" + std::to_string(push.result_code()) + "]");
        userAgent.onMatchPartyStartListeners.Invoke(userAgent, static_cast<Skarn::Defines::ResultCodeMatchPartyStart>(push.result_code()),
                                                    PayloadHelper::ToSkarnPayload(push.payload()));
    }
};

}  // namespace Skarn::User::Command
