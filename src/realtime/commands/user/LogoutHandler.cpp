/*
 * Logs the user out, with two ways to the same event. A logged-out agent is answered inside the
 * call with a success and an empty payload; otherwise a request is sent and `OnReply` resets the
 * login state on result 0. Both ways tell the listeners first and then the callback.
 */
#include "realtime/commands/user/LogoutHandler.h"

#include "realtime/agents/UserAgent.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

namespace proto = com::velgrin::skarn::common::protocol;
using Skarn::Defines::ResultCodeLogout;

bool LogoutHandler::Logout(Interface::DelUserOnLogout onLogout) {
    if (!userAgent.IsLoggedIn()) {
        Trace("[User][Logout] not logged in; answered at once");
        const Payload empty;
        userAgent.onLogoutListeners.Invoke(userAgent, ResultCodeLogout::LOGOUT_SUCCESS, false, empty);
        // Here the callback runs before `Logout` returns, so a caller must have its own state
        // ready before the call.
        if (onLogout) onLogout(userAgent, ResultCodeLogout::LOGOUT_SUCCESS, false, empty);
        return true;
    }
    proto::LogoutReq request;
    request.set_sub_id(userAgent.GetSubId());
    Trace("[User][Logout]");
    return Request(Packet(request), [this, onLogout = std::move(onLogout)](Network::InternalPacket& reply) {
               OnReply(reply, onLogout);
           }) > 0;
}

void LogoutHandler::OnReply(Network::InternalPacket& packet, const Interface::DelUserOnLogout& onLogout) {
    auto reply = Read<proto::LogoutRes>(packet);
    if (!reply) return;
    // Reset before the events, so listeners see a logged-out agent. Any other result keeps the
    // login but is still reported.
    if (reply->result_code() == 0) userAgent.ResetLoginState();
    const auto result = static_cast<ResultCodeLogout>(reply->result_code());
    Trace("[User][LogoutRes][result:" + std::to_string(reply->result_code()) + "]");
    const Payload payload = PayloadHelper::ToSkarnPayload(reply->payload());
    userAgent.onLogoutListeners.Invoke(userAgent, result, false, payload);
    if (onLogout) onLogout(userAgent, result, false, payload);
}

}  // namespace Skarn::User::Command
