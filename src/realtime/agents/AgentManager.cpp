#include "realtime/agents/AgentManager.h"

#include "realtime/Core.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/agents/InvalidServiceName.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"

namespace Skarn::Internal {

AgentManager::AgentManager(Core& core) : core(core) {
    sessionAgent = std::make_unique<Session::SessionAgent>(core);
    ClearServiceIds();
}

AgentManager::~AgentManager() = default;

Agent* AgentManager::GetUserAgent(const std::string& serviceName, const std::string& subId) const {
    for (const auto& agent : userInstances) {
        if (agent->GetServiceName() == serviceName && agent->GetSubId() == subId) return agent.get();
    }
    return nullptr;
}

Agent* AgentManager::GetUserAgent(std::int32_t serviceId, const std::string& subId) const {
    for (const auto& agent : userInstances) {
        const auto id = FindServiceId(agent->GetServiceName());
        if (id && *id == serviceId && agent->GetSubId() == subId) return agent.get();
    }
    return nullptr;
}

std::vector<Agent*> AgentManager::GetUserAgents() const {
    std::vector<Agent*> agents;
    for (const auto& agent : userInstances) agents.push_back(agent.get());
    return agents;
}

void AgentManager::ClearServiceIds() {
    serviceIds.clear();
    serviceIds.emplace_back("", -1);
}

void AgentManager::AddServiceId(const std::string& name, std::int32_t id) {
    for (auto& entry : serviceIds) {
        if (entry.first == name) {
            core.LvNetLogger(NetLogLevel::LV1, "Already Have Service Key : " + name);
            entry.second = id;
            return;
        }
    }
    serviceIds.emplace_back(name, id);
}

std::optional<std::int32_t> AgentManager::FindServiceId(const std::string& name) const {
    for (const auto& entry : serviceIds) {
        if (entry.first == name) return entry.second;
    }
    return std::nullopt;
}

std::int32_t AgentManager::GetServiceId(const std::string& name) const {
    if (auto id = FindServiceId(name)) return *id;
    throw Exceptions::InvalidServiceName();
}

std::string AgentManager::GetServiceName(std::int32_t id) const {
    for (const auto& entry : serviceIds) {
        if (entry.second == id) return entry.first;
    }
    throw Exceptions::InvalidServeiceId();
}

void AgentManager::UpdateUserAccountID() {
    for (auto* agent : GetUserAgents()) agent->SetAccountId(sessionAgent->GetAccountId());
}

Agent* AgentManager::FindAgent(Network::InternalPacket& internalPacket) {
    if (Agent* agent = GetUserAgent(internalPacket.ServiceId(), internalPacket.SubId())) return agent;
    if (internalPacket.isMoveService()) {
        if (Agent* agent = GetUserAgent(internalPacket.getPrevServiceIdIfMoveService(), internalPacket.SubId())) return agent;
    }
    return sessionAgent.get();
}

bool AgentManager::IsAuthenticate() const { return sessionAgent->IsAuthenticated(); }

bool AgentManager::IsLoggedIn(const std::string& serviceName, const std::string& subId) const {
    if (!core.communicator().IsConnected() || !IsAuthenticate()) return false;
    const Agent* agent = GetUserAgent(serviceName, subId);
    return agent != nullptr && agent->IsLoggedIn();
}

bool AgentManager::AnyUserLoggedIn() const {
    for (const auto& agent : userInstances) {
        if (agent->IsLoggedIn()) return true;
    }
    return false;
}

void AgentManager::ResetUserStatesOnSocketClose() {
    for (auto* agent : GetUserAgents()) agent->OnSocketClosed();
}

}  // namespace Skarn::Internal
