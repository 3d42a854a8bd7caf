#include "realtime/Core.h"

#include <google/protobuf/descriptor.h>

#include "realtime/agents/AgentManager.h"
#include "realtime/queue/Communicator.h"
#include "realtime/Connector.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Internal {

Core::Core(Connector& connector, ConnectorConfig& config, Clock clock)
    : connector_(connector), config_(config), clock_(std::move(clock)) {
    communicator_ = std::make_unique<Communicator>(*this);
    agentManager_ = std::make_unique<AgentManager>(*this);
    communicator_->Initialize();
}

Core::~Core() {
    // No socket event may reach agents or the communicator being destroyed.
    communicator_->Shutdown();
    agentManager_.reset();
    communicator_.reset();
}

void Core::LvNetLogger(NetLogLevel level, const std::string& text) const { connector_.LvNetLogger.Invoke(level, text); }

void Core::Logger(LogLevel level, const std::string& text) const { connector_.Logger.Invoke(level, text); }

bool Core::HasNetLogger() const { return connector_.LvNetLogger.Count() != 0; }

std::string Core::MessageName(std::int32_t descId, std::int32_t msgIndex) {
    const auto* descriptor = RealtimeProtocols::MessageDescriptor(descId, msgIndex);
    return descriptor ? descriptor->name() : std::string();
}

}  // namespace Skarn::Internal
