#pragma once
// `MOVE_SERVICE_NOTI`: the server has moved the user to another service. The
// agent takes the new service's name (so its later requests carry the new
// service id), channel and user type before its event. A notice naming a
// service the table lacks changes nothing and is reported as a system error of
// this command. Login and room state do not change.
#include "base.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MoveServiceNoticeHandler final
    : public UserPushHandler<com::velgrin::skarn::common::protocol::MoveServiceNoti, Defines::Commands::MOVE_SERVICE_NOTI> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::MoveServiceNoti& push) override {
        Trace("[User][MoveServiceNoti][service:" + std::to_string(push.service_id()) + "]");
        try {
            userAgent.SetServiceName(push.service_id());
        } catch (const Exceptions::InvalidServeiceId&) {
            core.Logger(LogLevel::Error, "[User][MoveServiceNoti] unknown service id " + std::to_string(push.service_id()));
            OnError(Skarn::Defines::ErrorCode::SYSTEM_ERROR);
            return;
        }
        userAgent.SetUserType(push.user_type());
        userAgent.SetChannelId(push.channel_id());
        userAgent.onMoveServiceListeners.Invoke(userAgent, Skarn::Defines::ResultCodeMoveService::MOVE_SERVICE_SUCCESS, true,
                                                userAgent.GetServiceName(), push.channel_id(), push.user_type(),
                                                PayloadHelper::ToSkarnPayload(push.payload_service()),
                                                PayloadHelper::ToSkarnPayload(push.payload_channel()));
    }
};

}  // namespace Skarn::User::Command
