/*
 * Forwards the application's calls to the communicator or the agent manager of the core it owns,
 * adding no state or locking of its own beyond the configuration and the log delegates.
 */
#include "realtime/Connector.h"

#include <stdexcept>

#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"

namespace Skarn {

Connector::Connector(Config config, Clock clock) : connectorConfig(config) {
    // Checked before the core is built, so no core ever exists with an empty clock.
    if (!clock) throw std::invalid_argument("Connector needs a clock");
    ownedCore = std::make_unique<Internal::Core>(*this, connectorConfig, std::move(clock));
}

// The core is the last member and is therefore destroyed first, while the configuration and log
// delegates it may use still exist.
Connector::~Connector() = default;

std::shared_ptr<Socket::SkarnSocket> Connector::SkarnSocket() const { return ownedCore->communicator().GetSkarnSocket(); }

Socket::CurrentSocketEvents Connector::CurrentSocketEvents() { return ownedCore->communicator().CurrentSocketEvents(); }

Agent* Connector::GetUserAgent(const std::string& serviceName, const std::string& subId) const {
    return ownedCore->agentManager().GetUserAgent(serviceName, subId);
}

Session::SessionAgent& Connector::GetSessionAgent() { return ownedCore->agentManager().GetSessionAgent(); }

void Connector::CloseSocket() { ownedCore->communicator().CloseWithoutReconnect(); }

void Connector::Update() { ownedCore->communicator().Update(); }

bool Connector::IsConnected() const { return ownedCore->communicator().IsConnected(); }

bool Connector::IsAuthenticate() const { return ownedCore->agentManager().IsAuthenticate(); }

bool Connector::IsLoggedIn(const std::string& serviceName, const std::string& subId) const {
    return ownedCore->agentManager().IsLoggedIn(serviceName, subId);
}

}  // namespace Skarn
