/*
 * Takes over the channel named in the server's push and then raises the agent's channel event with
 * a fixed success result, since the push is read for no result code.
 */
#pragma once
// `MOVE_CHANNEL_NOTI`: the server has moved the user to another channel.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MoveChannelNoticeHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::MoveChannelNoti, Defines::Commands::MOVE_CHANNEL_NOTI> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::MoveChannelNoti& push) override {
        Trace("[User][MoveChannelNoti][channel:" + push.channel_id() + "]");
        // Must come before the event, so that a listener asking the agent for its channel gets the
        // new one, the same as in the event's arguments.
        userAgent.SetChannelId(push.channel_id());
        userAgent.onMoveChannelListeners.Invoke(userAgent, Skarn::Defines::ResultCodeMoveChannel::MOVE_CHANNEL_SUCCESS, true,
                                                push.channel_id(), PayloadHelper::ToSkarnPayload(push.payload()));
    }
};

}  // namespace Skarn::User::Command
