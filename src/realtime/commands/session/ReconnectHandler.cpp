#include "realtime/commands/session/ReconnectHandler.h"

#include "base.pb.h"
#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/agents/InvalidServiceName.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/queue/PacketManager.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/PayloadHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;

void ReconnectHandler::Reset() {
    const std::int32_t count = core.config().autoReconnectCount;
    RemainReconnectTryCount = count >= 1 ? count : -1;
}

std::int32_t ReconnectHandler::AttemptNumber() const {
    return core.config().autoReconnectCount - GetRemainReconnectTryCount();
}

void ReconnectHandler::Reconnect() {
    core.LvNetLogger(NetLogLevel::LV4, "[Reconnect][Request] Called");
    auto& agents = core.agentManager();
    const auto* auth = agents.GetSessionAgent().GetAuthData();
    if (auth == nullptr) {
        // Nothing to authenticate with; the attempt runs into its time-out.
        core.Logger(LogLevel::Warn, "[Reconnect][Request] no authentication data; nothing sent");
        return;
    }
    proto::ReconnectReq request;
    request.set_account_id(auth->accountId);
    request.set_password(auth->passwd);
    request.set_device_id(auth->deviceId);
    Payload payload = auth->payload;
    PayloadHelper::AppendTo(payload, *request.mutable_payload());
    for (Agent* agent : agents.GetUserAgents()) {
        const auto user = agent->GetReconnectUser();
        if (!user) continue;
        try {
            auto* info = request.add_user_list();
            info->set_service_id(agent->GetServiceId());
            info->set_sub_id(agent->GetSubId());
            info->set_user_type(user->userType);
            info->set_channel_id(user->channelId);
        } catch (const Exceptions::InvalidServiceName&) {
            request.mutable_user_list()->RemoveLast();
            core.Logger(LogLevel::Warn, "[Reconnect][Request] user of unknown service " + agent->GetServiceName() + " skipped");
        }
    }
    Packet packet(request);
    // Stamped as the session agent stamps its own: base.proto, service -1.
    packet.SetDescId(RealtimeProtocols::ProtocolIdOf(packet.GetFileDescriptorName()));
    packet.SetServiceId(-1);
    packet.SetSubId(std::string());
    packetManager.Request(packet, nullptr);
}

void ReconnectHandler::Receive(InternalPacket& internalPacket) {
    core.LvNetLogger(NetLogLevel::LV4, "[Reconnect][Receive] Called");
    auto& communicator = core.communicator();
    auto response = PacketHelper::GetMessage<proto::ReconnectRes>(internalPacket.getPacket());
    if (!response || response->result_code() != 0) {
        core.LvNetLogger(NetLogLevel::LV4, response ? "[Reconnect][Receive] refused, code " +
                                                          std::to_string(static_cast<int>(response->result_code()))
                                                    : "[Reconnect][Receive] reply does not parse");
        communicator.CloseWithoutReconnect();
        return;
    }
    auto& agents = core.agentManager();
    auto& session = agents.GetSessionAgent();
    const std::int32_t attempt = AttemptNumber();
    session.ResendWaitingRequest();
    session.OnReconnectFinish(attempt, PayloadHelper::ToSkarnPayload(response->payload()));
    for (Agent* agent : agents.GetUserAgents()) {
        agent->ResendWaitingRequest();
        const auto serviceId = agents.FindServiceId(agent->GetServiceName());
        if (!serviceId) continue;
        const proto::ReconnectResultInfo* found = nullptr;
        for (const auto& entry : response->result_list()) {
            if (entry.user_info().service_id() == *serviceId && entry.user_info().sub_id() == agent->GetSubId()) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr) continue;
        std::string serviceName = agent->GetServiceName();
        try {
            serviceName = agents.GetServiceName(found->user_info().service_id());
        } catch (const Exceptions::InvalidServeiceId&) {
        }
        agent->OnReconnected(serviceName, found->user_info().channel_id(), PayloadHelper::ToSkarnPayload(found->payload()),
                             !found->room_id().empty(), found->room_id(),
                             PayloadHelper::ToSkarnPayload(found->room_payload()));
    }
    core.LvNetLogger(NetLogLevel::LV4, "AutoReconnect - success");
    communicator.SetNormalCommunicationUpdater();
}

}  // namespace Skarn::Network
