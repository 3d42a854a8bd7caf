#pragma once
// `CREATE_ROOM`: asks the server for a new room of a type; result 0 puts the agent in it.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class CreateRoomHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::CreateRoomReq,
                                  com::velgrin::skarn::common::protocol::CreateRoomRes, Defines::Commands::CREATE_ROOM> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;

    bool CreateRoom(const std::string& roomType, Payload payload, Interface::DelUserOnCreateRoom callback) {
        com::velgrin::skarn::common::protocol::CreateRoomReq request;
        request.set_room_type(roomType);
        PayloadHelper::AppendTo(payload, *request.mutable_payload());
        Trace("[User][CreateRoom][type:" + roomType + "]");
        return Request(Packet(request), [this, callback = std::move(callback)](Network::InternalPacket& packet) {
                   auto reply = Read<com::velgrin::skarn::common::protocol::CreateRoomRes>(packet);
                   if (!reply) return;
                   if (reply->result_code() == 0) userAgent.SetJoinRoom(true, reply->room_id());
                   const auto result = static_cast<Skarn::Defines::ResultCodeCreateRoom>(reply->result_code());
                   const Payload body = PayloadHelper::ToSkarnPayload(reply->payload());
                   Trace("[User][CreateRoomRes][result:" + std::to_string(reply->result_code()) + "]");
                   userAgent.onCreateRoomListeners.Invoke(userAgent, result, reply->room_id(), body);
                   if (callback) callback(userAgent, result, reply->room_id(), body);
               }) > 0;
    }
};

}  // namespace Skarn::User::Command
