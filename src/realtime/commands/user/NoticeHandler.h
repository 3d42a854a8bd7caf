/*
 * Passes the text of a server push straight to the agent's notice listeners.
 */
#pragma once
// `NOTICE`: a notice text for the user; nothing else changes.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class NoticeHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::Notice, Defines::Commands::NOTICE> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    // Runs once per parsed push, with no reply sent. The trace line leaves the text out, so the
    // message reaches listeners but not this log entry.
    void OnPush(const com::velgrin::skarn::common::protocol::Notice& push) override {
        Trace("[User][Notice]");
        userAgent.onNoticeListeners.Invoke(userAgent, push.message());
    }
};

}  // namespace Skarn::User::Command
