#include "realtime/agents/Agent.h"

#include "realtime/Core.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

Agent::Agent(Internal::Core& core)
    : core(core), packetDispatcher(core), packetManager(core, [this](Network::InternalPacket& p) { DispatchPacket(p); }) {}

void Agent::SetAccountId(const std::string& id) {
    accountId = id;
    GenerateUserID();
}

void Agent::SetSubId(const std::string& id) {
    subId = id;
    GenerateUserID();
}

void Agent::GenerateUserID() { userId = subId.empty() ? accountId : accountId + ":" + subId; }

void Agent::SetServiceName(std::int32_t serviceId) { serviceName = core.agentManager().GetServiceName(serviceId); }

std::int32_t Agent::GetServiceId() const { return core.agentManager().GetServiceId(serviceName); }

void Agent::Stamp(Packet& packet) const {
    packet.SetServiceId(GetServiceId());
    packet.SetSubId(subId);
    // A packet built from raw bytes keeps the file id it was given.
    if (packet.HasFileDescriptorName()) packet.SetDescId(RealtimeProtocols::ProtocolIdOf(packet.GetFileDescriptorName()));
}

std::int32_t Agent::InternalRequest(Packet& packet, Network::PacketManager::ResponseCallback responseCallback) {
    Stamp(packet);
    const std::int32_t seq = packetManager.Request(packet, std::move(responseCallback));
    LvNetLogger(NetLogLevel::LV3, "[Agent][Request][seq:" + std::to_string(seq) + "][msg:" +
                                      core.MessageName(packet.GetDescId(), packet.GetMsgIndex()) + "]");
    return seq;
}

bool Agent::Send(Packet& packet) {
    Stamp(packet);
    LvNetLogger(NetLogLevel::LV3, "[Agent][Send][msg:" + core.MessageName(packet.GetDescId(), packet.GetMsgIndex()) + "]");
    return packetManager.Send(packet);
}

void Agent::Receive(Network::InternalPacket internalPacket) { packetManager.Receive(std::move(internalPacket)); }

void Agent::ResendWaitingRequest() { packetManager.ResendWaitingRequest(); }

bool Agent::OnTimeout(std::int32_t descId, std::int32_t msgIndex) {
    CommandHandler* handler = commandManager.GetCommandHandlerByRequest(descId, msgIndex);
    if (handler == nullptr) return false;
    handler->OnError(Defines::ErrorCode::TIMEOUT);
    return true;
}

bool Agent::OnErrorCommand(std::int32_t descId, std::int32_t msgIndex, Defines::ErrorCode errorCode) {
    CommandHandler* handler = commandManager.GetCommandHandlerByResponse(descId, msgIndex);
    if (handler == nullptr) return false;
    handler->OnError(errorCode);
    return true;
}

void Agent::LvNetLogger(NetLogLevel level, const std::string& text) { core.LvNetLogger(level, text); }

void Agent::DispatchPacket(Network::InternalPacket& internalPacket) {
    if (!internalPacket.isMultiMessage()) {
        SingleDispatch(internalPacket);
        return;
    }
    LvNetLogger(NetLogLevel::LV3, "[Agent][MultiDispatch][seq:" + std::to_string(internalPacket.Seq()) + "]");
    auto parts = internalPacket.GetMultiMessages();
    if (!parts) {
        core.Logger(LogLevel::Warn, "[Agent][MultiDispatch] MultiMessage does not decode; dropped");
        return;
    }
    for (auto& part : *parts) SingleDispatch(part);
}

void Agent::SingleDispatch(Network::InternalPacket& internalPacket) {
    const auto& header = internalPacket.getHeader();
    LvNetLogger(NetLogLevel::LV3, "[Agent:" + header.SubId() + "@" + std::to_string(header.ServiceId()) +
                                      "][SingleDispatch][seq:" + std::to_string(header.Seq()) + "][msg:" +
                                      core.MessageName(header.DescId(), header.MsgIndex()) + "]");
    packetDispatcher.Dispatch(internalPacket);
}

}  // namespace Skarn
