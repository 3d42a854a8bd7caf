#pragma once
// `MATCH_PARTY_CANCEL`: party matchmaking cancelled, a push. The client sends
// no party request; the command names it only for error routing.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchPartyCancelHandler final
    : public UserPushHandler<com::velgrin::skarn::common::protocol::MatchPartyCancelResOrNoti, Defines::Commands::MATCH_PARTY_CANCEL,
                             com::velgrin::skarn::common::protocol::MatchPartyCancelReq> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::MatchPartyCancelResOrNoti& push) override {
        Trace("[User][MatchPartyCancel][result:" + std::to_string(push.result_code()) + "]");
        userAgent.onMatchPartyCancelListeners.Invoke(userAgent, static_cast<Skarn::Defines::ResultCodeMatchPartyCancel>(push.result_code()));
    }
};

}  // namespace Skarn::User::Command
