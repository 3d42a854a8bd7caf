/*
 * Sends the wanted room name and type, the party flag and the caller's payload. When the reply
 * comes, the agent's room state is updated first, then the listeners and the caller's callback are
 * told.
 */
#pragma once
// `NAMED_ROOM`: asks to be put into the room of a name and type; result 0 puts the agent in the room the reply names. The reply's `created` flag is not reported.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class NamedRoomHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::NamedRoomReq,
                                  com::velgrin::skarn::common::protocol::NamedRoomRes, Defines::Commands::NAMED_ROOM> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;

    // Returns whether `Request` gave a positive number; the room is entered only once a reply with
    // result 0 has been handled.
    bool NamedRoom(const std::string& roomType, const std::string& roomName, bool isParty, Payload payload,
                   Interface::DelUserOnNamedRoom callback) {
        com::velgrin::skarn::common::protocol::NamedRoomReq request;
        // The name travels in the request's room id field.
        request.set_room_id(roomName);
        PayloadHelper::AppendTo(payload, *request.mutable_payload());
        request.set_room_type(roomType);
        request.set_party(isParty);
        Trace("[User][NamedRoom][type:" + roomType + "][name:" + roomName + "]");
        return Request(Packet(request), [this, callback = std::move(callback)](Network::InternalPacket& packet) {
                   auto reply = Read<com::velgrin::skarn::common::protocol::NamedRoomRes>(packet);
                   if (!reply) return;
                   // The id stored is the one in the reply, not the name asked for: ask for
                   // "lobby", get room id "r12" with result 0, and the agent is in "r12". Any
                   // other result leaves the room state alone but is still reported.
                   if (reply->result_code() == 0) userAgent.SetJoinRoom(true, reply->room_id());
                   const auto result = static_cast<Skarn::Defines::ResultCodeNamedRoom>(reply->result_code());
                   const Payload body = PayloadHelper::ToSkarnPayload(reply->payload());
                   Trace("[User][NamedRoomRes][result:" + std::to_string(reply->result_code()) + "]");
                   userAgent.onNamedRoomListeners.Invoke(userAgent, result, reply->room_id(), body);
                   if (callback) callback(userAgent, result, reply->room_id(), body);
               }) > 0;
    }
};

}  // namespace Skarn::User::Command
