#pragma once
// Keeps the session agent, the user agents (in creation order) and the
// service map (name -> id, insertion order; "" -> -1 always present).
//
// Threading: pump thread only. Agents are never removed, so the pointers
// handed out stay valid for the connector's life.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "realtime/agents/Agent.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Session {
class SessionAgent;
}

namespace Skarn::Internal {

class Core;

class AgentManager {
public:
    explicit AgentManager(Core& core);
    ~AgentManager();

    Session::SessionAgent& GetSessionAgent() { return *sessionAgent; }

    // The user agent of that service name and sub id, made (as a `T` built
    // from the core) when there is none. Throws `std::logic_error` when the
    // existing one is not a `T`.
    template <typename T>
    T& CreateUserAgent(const std::string& serviceName, const std::string& subId) {
        if (Agent* existing = GetUserAgent(serviceName, subId)) {
            if (auto* typed = dynamic_cast<T*>(existing)) return *typed;
            throw std::logic_error("user agent " + serviceName + ":" + subId + " has another type");
        }
        auto agent = std::make_unique<T>(core);
        agent->SetServiceName(serviceName);
        agent->SetSubId(subId);
        T& ref = *agent;
        userInstances.push_back(std::move(agent));
        return ref;
    }

    Agent* GetUserAgent(const std::string& serviceName, const std::string& subId) const;
    // Matches the agents whose service name maps to `serviceId`.
    Agent* GetUserAgent(std::int32_t serviceId, const std::string& subId) const;
    std::vector<Agent*> GetUserAgents() const;

    void ClearServiceIds();
    void AddServiceId(const std::string& name, std::int32_t id);
    // Throws `InvalidServiceName` for a name the map lacks.
    std::int32_t GetServiceId(const std::string& name) const;
    // The first name mapped to the id; throws `InvalidServeiceId`.
    std::string GetServiceName(std::int32_t id) const;
    std::optional<std::int32_t> FindServiceId(const std::string& name) const;
    std::size_t ServiceIdCount() const { return serviceIds.size(); }
    // Name -> id in insertion order.
    const std::vector<std::pair<std::string, std::int32_t>>& GetServiceIds() const { return serviceIds; }

    // Every user agent takes the session agent's account id.
    void UpdateUserAccountID();
    // The owner of a received message: the user agent of its service id and
    // sub id; for a move-service message the one of its previous service id;
    // otherwise the session agent.
    Agent* FindAgent(Network::InternalPacket& internalPacket);

    bool IsAuthenticate() const;
    bool IsLoggedIn(const std::string& serviceName, const std::string& subId) const;
    bool AnyUserLoggedIn() const;
    // Every user agent forgets its login and room state.
    void ResetUserStatesOnSocketClose();

private:
    Core& core;
    std::unique_ptr<Session::SessionAgent> sessionAgent;
    std::vector<std::unique_ptr<Agent>> userInstances;
    std::vector<std::pair<std::string, std::int32_t>> serviceIds;
};

}  // namespace Skarn::Internal
