/*
 * Sends the room type and the caller's payload, then reports the reply's result and payload to the
 * agent's listeners and to the caller's callback, in that order.
 */
#pragma once
// `MATCH_USER_START`: starts matchmaking for a room type. Result 0 means only that the search runs; its outcome arrives later as `MatchUserDone` or `MatchUserTimeout`. Keeps no state.
#include <string>

#include "base.pb.h"
#include "realtime/agents/IUserListener.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/Payload.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class MatchUserStartHandler final
    : public UserCommandHandlerOf<com::velgrin::skarn::common::protocol::MatchUserStartReq,
                                  com::velgrin::skarn::common::protocol::MatchUserStartRes, Defines::Commands::MATCH_USER_START> {
public:
    using UserCommandHandlerOf::UserCommandHandlerOf;

    // False means that `Request` returned no positive number. With true, the answer to the start
    // request follows through the listeners and `callback`, and the end of the search through the
    // agent's separate match events.
    bool MatchUserStart(const std::string& roomType, Payload payload, Interface::DelUserOnMatchUserStart callback) {
        com::velgrin::skarn::common::protocol::MatchUserStartReq request;
        request.set_room_type(roomType);
        PayloadHelper::AppendTo(payload, *request.mutable_payload());
        Trace("[User][MatchUserStart][type:" + roomType + "]");
        return Request(Packet(request), [this, callback = std::move(callback)](Network::InternalPacket& packet) {
                   auto reply = Read<com::velgrin::skarn::common::protocol::MatchUserStartRes>(packet);
                   // An unparsable reply ends here: `Read` has raised the error event already, and
                   // neither the start listeners nor the callback run.
                   if (!reply) return;
                   const auto result = static_cast<Skarn::Defines::ResultCodeMatchUserStart>(reply->result_code());
                   // Converted once and kept in a local, so listeners and callback are given the
                   // same payload object.
                   const Payload body = PayloadHelper::ToSkarnPayload(reply->payload());
                   Trace("[User][MatchUserStartRes][result:" + std::to_string(reply->result_code()) + "]");
                   userAgent.onMatchUserStartListeners.Invoke(userAgent, result, body);
                   if (callback) callback(userAgent, result, body);
               }) > 0;
    }
};

}  // namespace Skarn::User::Command
