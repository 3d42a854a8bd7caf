/*
 * Logs the user in and brings the agent in line with the server's answer. `Login` records the
 * channel and user type on the agent, sends the request and leaves the rest to `OnReply`. That one
 * resolves the service id first, then writes login and room state, and only then raises the event
 * and calls the caller's callback.
 */
#include "realtime/commands/user/LoginHandler.h"

#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

namespace proto = com::velgrin::skarn::common::protocol;

bool LoginHandler::Login(const std::string& userType, const std::string& channelId, Payload payload,
                         Interface::DelUserOnLogin onLogin) {
    // Channel and user type are stored before the request goes out, not when the reply arrives, so
    // they are set whatever the result.
    userAgent.SetChannelId(channelId);
    userAgent.SetUserType(userType);
    proto::LoginReq request;
    request.set_sub_id(userAgent.GetSubId());
    request.set_channel_id(channelId);
    PayloadHelper::AppendTo(payload, *request.mutable_payload());
    request.set_user_type(userType);
    Trace("[User][Login][type:" + userType + "][channel:" + channelId + "]");
    return Request(Packet(request), [this, onLogin = std::move(onLogin)](Network::InternalPacket& reply) {
               OnReply(reply, onLogin);
           }) > 0;
}

void LoginHandler::OnReply(Network::InternalPacket& packet, const Interface::DelUserOnLogin& onLogin) {
    auto reply = Read<proto::LoginRes>(packet);
    if (!reply) return;
    std::string serviceName;
    try {
        // The lookup can throw, so it comes before the first state change: an unknown id then
        // leaves login and room state untouched, and neither the login listeners nor `onLogin`
        // run.
        serviceName = core.agentManager().GetServiceName(reply->service_id());
    } catch (const Exceptions::InvalidServeiceId&) {
        // The server named a service it never announced: nothing changes.
        core.Logger(LogLevel::Error, "[User][Login] reply names unknown service id " + std::to_string(reply->service_id()));
        OnError(Skarn::Defines::ErrorCode::SYSTEM_ERROR);
        return;
    }
    const auto result = static_cast<Skarn::Defines::ResultCodeLogin>(reply->result_code());
    userAgent.SetLogin(reply->result_code() == 0);
    // An empty room id means the login rejoined no room. A reply naming room "r7" gives
    // `SetJoinRoom(true, "r7")`, so the user is back in a room without a further request.
    userAgent.SetJoinRoom(!reply->rejoined_room_id().empty(), reply->rejoined_room_id());
    Trace("[User][LoginRes][result:" + std::to_string(reply->result_code()) + "]");
    const Payload payload = PayloadHelper::ToSkarnPayload(reply->payload());
    const Payload roomPayload = PayloadHelper::ToSkarnPayload(reply->room_rejoin_payload());
    userAgent.onLoginListeners.Invoke(userAgent, result, serviceName, reply->channel_id(), reply->message(), payload,
                                      reply->is_relogined(), reply->rejoined_room_id(), roomPayload);
    if (onLogin) {
        onLogin(userAgent, result, serviceName, reply->channel_id(), reply->message(), payload, reply->is_relogined(),
                reply->rejoined_room_id(), roomPayload);
    }
}

}  // namespace Skarn::User::Command
