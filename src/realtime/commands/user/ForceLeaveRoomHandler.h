#pragma once
// `FORCE_LEAVE_ROOM`: the server has removed the user from its room; the user stays logged in.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class ForceLeaveRoomHandler final : public UserPushHandler<com::velgrin::skarn::common::protocol::ForceLeaveRoomNoti, Defines::Commands::FORCE_LEAVE_ROOM> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::ForceLeaveRoomNoti& push) override {
        Trace("[User][ForceLeaveRoom][room:" + push.room_id() + "]");
        userAgent.SetJoinRoom(false, std::nullopt);
        userAgent.onLeaveRoomListeners.Invoke(userAgent, Skarn::Defines::ResultCodeLeaveRoom::LEAVE_ROOM_SUCCESS, true,
                                              push.room_id(), PayloadHelper::ToSkarnPayload(push.payload()));
    }
};

}  // namespace Skarn::User::Command
