#include "realtime/Connector.h"

#include <stdexcept>

#include "realtime/queue/Communicator.h"
#include "realtime/agents/SessionAgent.h"

namespace Skarn {

Connector::Connector(Config config, Clock clock) : config_(config) {
    if (!clock) throw std::invalid_argument("Connector needs a clock");
    core_ = std::make_unique<Internal::Core>(*this, config_, std::move(clock));
}

Connector::~Connector() = default;

std::shared_ptr<Socket::SkarnSocket> Connector::SkarnSocket() const { return core_->communicator().GetSkarnSocket(); }

Socket::CurrentSocketEvents Connector::CurrentSocketEvents() { return core_->communicator().CurrentSocketEvents(); }

Agent* Connector::GetUserAgent(const std::string& serviceName, const std::string& subId) const {
    return core_->agentManager().GetUserAgent(serviceName, subId);
}

Session::SessionAgent& Connector::GetSessionAgent() { return core_->agentManager().GetSessionAgent(); }

void Connector::CloseSocket() { core_->communicator().CloseWithoutReconnect(); }

void Connector::Update() { core_->communicator().Update(); }

bool Connector::IsConnected() const { return core_->communicator().IsConnected(); }

bool Connector::IsAuthenticate() const { return core_->agentManager().IsAuthenticate(); }

bool Connector::IsLoggedIn(const std::string& serviceName, const std::string& subId) const {
    return core_->agentManager().IsLoggedIn(serviceName, subId);
}

}  // namespace Skarn
