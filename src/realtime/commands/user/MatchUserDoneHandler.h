/*
 * Turns the server's push into the agent's match event, passing on the result code, whether the
 * room was created, the room id and the payload.
 */
#pragma once
// `MATCH_USER_DONE`: matchmaking found a match. The room fields are not set from it.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchUserDoneHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::MatchUserDone, Defines::Commands::MATCH_USER_DONE> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    // Called by the base's listener with a push that has parsed. The result is not examined here,
    // so listeners must check it before using the room id.
    void OnPush(const com::velgrin::skarn::common::protocol::MatchUserDone& push) override {
        Trace("[User][MatchUserDone][result:" + std::to_string(push.result_code()) + "][room:" + push.room_id() + "]");
        userAgent.onMatchUserDoneListeners.Invoke(userAgent, static_cast<Skarn::Defines::ResultCodeMatchUserDone>(push.result_code()),
                                                  push.created(), push.room_id(), PayloadHelper::ToSkarnPayload(push.payload()));
    }
};

}  // namespace Skarn::User::Command
