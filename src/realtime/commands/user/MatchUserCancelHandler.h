/*
 * Sends the room type to the server and passes the result code of the reply to the agent's
 * listeners, then to the caller's callback.
 */
#pragma once
// `MATCH_USER_CANCEL`: stops matchmaking for a room type. Keeps no state.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchUserCancelHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::MatchUserCancelReq,
                                  com::velgrin::skarn::common::protocol::MatchUserCancelRes, Defines::Commands::MATCH_USER_CANCEL> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;

    // Returns true when `Request` gives a positive number, which says nothing yet about whether
    // the search was stopped; that is in the result handed to the listeners and `callback`.
    bool MatchUserCancel(const std::string& roomType, Interface::DelUserOnMatchUserCancel callback) {
        com::velgrin::skarn::common::protocol::MatchUserCancelReq request;
        request.set_room_type(roomType);
        Trace("[User][MatchUserCancel][type:" + roomType + "]");
        // The callback is moved into the lambda, which keeps it until the reply. The lambda also
        // holds `this`, so the handler has to live as long as the request can be answered.
        return Request(Packet(request), [this, callback = std::move(callback)](Network::InternalPacket& packet) {
                   auto reply = Read<com::velgrin::skarn::common::protocol::MatchUserCancelRes>(packet);
                   if (!reply) return;
                   const auto result = static_cast<Skarn::Defines::ResultCodeMatchUserCancel>(reply->result_code());
                   Trace("[User][MatchUserCancelRes][result:" + std::to_string(reply->result_code()) + "]");
                   userAgent.onMatchUserCancelListeners.Invoke(userAgent, result);
                   // An empty callback is allowed; the listeners have been told by then either
                   // way.
                   if (callback) callback(userAgent, result);
               }) > 0;
    }
};

}  // namespace Skarn::User::Command
