/*
 * Builds the communicator and the agent manager around one shared context, shuts them down again,
 * and passes log lines on to the connector's callbacks. Both parts get a reference to this object,
 * through which each can reach the other. Construction and teardown order therefore matter.
 */
#include "realtime/Core.h"

#include <google/protobuf/descriptor.h>

#include "realtime/Connector.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/queue/Communicator.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Internal {

Core::Core(Connector& connector, ConnectorConfig& config, Clock clock)
    : owner(connector), connectorConfig(config), clock(std::move(clock)) {
    ownedCommunicator = std::make_unique<Communicator>(*this);
    ownedAgentManager = std::make_unique<AgentManager>(*this);
    // Runs only once both objects exist; until then `agentManager()` would dereference an empty
    // pointer.
    ownedCommunicator->Initialize();
}

Core::~Core() {
    // No socket event may reach agents or the communicator being destroyed.
    ownedCommunicator->Shutdown();
    // The agents go first, while `communicator()` still returns a live object.
    ownedAgentManager.reset();
    ownedCommunicator.reset();
}

void Core::LvNetLogger(NetLogLevel level, const std::string& text) const { owner.LvNetLogger.Invoke(level, text); }

void Core::Logger(LogLevel level, const std::string& text) const { owner.Logger.Invoke(level, text); }

bool Core::HasNetLogger() const { return owner.LvNetLogger.Count() != 0; }

std::string Core::MessageName(std::int32_t descId, std::int32_t msgIndex) {
    const auto* descriptor = RealtimeProtocols::MessageDescriptor(descId, msgIndex);
    return descriptor ? descriptor->name() : std::string();
}

}  // namespace Skarn::Internal
