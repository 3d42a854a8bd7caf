#pragma once
// `FORCE_LOGOUT_NOTI`: the server has logged the user out; the session stays up.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class ForceLogoutHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::ForceLogoutNoti, Defines::Commands::FORCE_LOGOUT_NOTI> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::ForceLogoutNoti& push) override {
        Trace("[User][ForceLogout]");
        userAgent.ResetLoginState();
        userAgent.onLogoutListeners.Invoke(userAgent, Skarn::Defines::ResultCodeLogout::LOGOUT_SUCCESS, true,
                                           PayloadHelper::ToSkarnPayload(push.payload()));
    }
};

}  // namespace Skarn::User::Command
