#pragma once
// `AUTHENTICATE`: sends the account's credentials and, on the reply, takes
// the service table in wire order, the account id and the logged-in users.
#include <optional>
#include <utility>
#include <vector>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/commands/session/SessionCommandHandler.h"
#include "realtime/wire/MapFieldReader.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::Session {

class AuthenticationHandler final : public SessionCommandHandler {
public:
    using SessionCommandHandler::SessionCommandHandler;
    std::int32_t GetRequestPacketIndex() const override { return AgentHelper::MsgIndexOf<proto::AuthenticationReq>(); }
    std::int32_t GetResponsePacketIndex() const override { return AgentHelper::MsgIndexOf<proto::AuthenticationRes>(); }
    Defines::Commands GetCommand() const override { return Defines::Commands::AUTHENTICATE; }

    void Send(SessionAgent::AuthData& auth, Interface::DelSessionOnAuthentication onAuthentication) {
        proto::AuthenticationReq request;
        request.set_account_id(auth.accountId);
        request.set_password(auth.passwd);
        request.set_device_id(auth.deviceId);
        PayloadHelper::AppendTo(auth.payload, *request.mutable_payload());
        Packet packet(request);
        CommandHandler::Request(packet, [this, callback = std::move(onAuthentication)](Network::InternalPacket& reply) {
            OnReply(reply, callback);
        });
    }

private:
    void OnReply(Network::InternalPacket& reply, const Interface::DelSessionOnAuthentication& callback) {
        auto response = PacketHelper::GetMessage<proto::AuthenticationRes>(reply.getPacket());
        // The parsed map keeps no order; the table takes the entries as sent.
        const auto services = response ? MapFieldReader::StringToInt32(reply.getPacket().GetBytes(),
                                                                       proto::AuthenticationRes::kServiceIdsFieldNumber)
                                       : std::nullopt;
        if (!services) {
            core.Logger(LogLevel::Error, "[Session][Authentication] reply does not parse as AuthenticationRes");
            OnError(Skarn::Defines::ErrorCode::SYSTEM_ERROR);
            return;
        }
        auto& agents = core.agentManager();
        agents.ClearServiceIds();
        for (const auto& [name, id] : *services) agents.AddServiceId(name, id);
        const auto result = static_cast<Skarn::Defines::ResultCodeAuth>(response->result_code());
        if (result == Skarn::Defines::ResultCodeAuth::AUTH_SUCCESS && sessionAgent.authData) {
            sessionAgent.SetAccountId(sessionAgent.authData->accountId);
        }
        sessionAgent.SetAuthenticated(result == Skarn::Defines::ResultCodeAuth::AUTH_SUCCESS);
        std::vector<LoginedUserInfo> users;
        for (const auto& user : response->user_list()) {
            try {
                users.emplace_back(agents.GetServiceName(user.service_id()), user.sub_id(), user.user_type(),
                                   user.channel_id());
            } catch (const Exceptions::InvalidServeiceId&) {
                // The server always sends the matching table; an entry it
                // lacks names no service this client can reach.
                core.Logger(LogLevel::Warn, "[Session][Authentication] logged-in user of unknown service id " +
                                                std::to_string(user.service_id()) + " skipped");
            }
        }
        agents.UpdateUserAccountID();
        sessionAgent.LvNetLogger(NetLogLevel::LV4, "[Session][Authentication] result " +
                                                       std::to_string(static_cast<int>(result)) + ", " +
                                                       std::to_string(users.size()) + " logged-in users");
        const Payload payload = PayloadHelper::ToSkarnPayload(response->payload());
        sessionAgent.onAuthenticationListeners.Invoke(sessionAgent, result, users, response->message(), payload);
        if (callback) {
            const Payload own = payload;
            callback(sessionAgent, result, users, response->message(), own);
        }
    }
};

}  // namespace Skarn::Session
