/*
 * Turns the caller's payload into a request and hands `Request` a lambda for the reply. The lambda
 * parses the reply, updates the agent's room state, then tells the agent's listeners and, last,
 * the caller's own callback.
 */
#pragma once
// `LEAVE_ROOM`: asks to leave the current room (sent whether or not the agent is in one); result 0 clears the room state.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class LeaveRoomHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::LeaveRoomReq,
                                  com::velgrin::skarn::common::protocol::LeaveRoomRes, Defines::Commands::LEAVE_ROOM> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;

    // True means only that `Request` returned a positive number; the outcome itself comes through
    // the listeners and `callback`, which may be empty.
    bool LeaveRoom(Payload payload, Interface::DelUserOnLeaveRoom callback) {
        com::velgrin::skarn::common::protocol::LeaveRoomReq request;
        PayloadHelper::AppendTo(payload, *request.mutable_payload());
        Trace("[User][LeaveRoom]");
        return Request(Packet(request), [this, callback = std::move(callback)](Network::InternalPacket& packet) {
                   auto reply = Read<com::velgrin::skarn::common::protocol::LeaveRoomRes>(packet);
                   if (!reply) return;
                   // Done before the events, so that a listener asking the agent for its room
                   // already sees it gone. With a result of 3, say, the room state stays as it
                   // was, yet listeners and callback still get that result.
                   if (reply->result_code() == 0) userAgent.SetJoinRoom(false, std::nullopt);
                   const auto result = static_cast<Skarn::Defines::ResultCodeLeaveRoom>(reply->result_code());
                   const Payload body = PayloadHelper::ToSkarnPayload(reply->payload());
                   Trace("[User][LeaveRoomRes][result:" + std::to_string(reply->result_code()) + "]");
                   userAgent.onLeaveRoomListeners.Invoke(userAgent, result, false, reply->room_id(), body);
                   if (callback) callback(userAgent, result, false, reply->room_id(), body);
               }) > 0;
    }
};

}  // namespace Skarn::User::Command
