#pragma once
// Ties the realtime library together: the connector's configuration, clock
// and log callbacks, the communicator and the agent manager.
//
// Threading: pump thread only, like the whole library (README.md): `Now` and
// the log entry points are never called from the socket's threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "realtime/ConnectorConfig.h"
#include "realtime/LogLevel.h"

namespace Skarn {
class Connector;
}

namespace Skarn::Internal {

class AgentManager;
class Communicator;

class Core {
public:
    // Seconds on a monotonic clock, injected (the engine's unscaled clock in
    // the game).
    using Clock = std::function<double()>;

    Core(Connector& connector, ConnectorConfig& config, Clock clock);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Connector& connector() { return owner; }
    Communicator& communicator() { return *ownedCommunicator; }
    AgentManager& agentManager() { return *ownedAgentManager; }
    ConnectorConfig& config() { return connectorConfig; }

    double Now() const { return clock(); }

    void LvNetLogger(NetLogLevel level, const std::string& text) const;
    void Logger(LogLevel level, const std::string& text) const;
    // Some network log handler is installed (to skip building costly texts).
    bool HasNetLogger() const;

    // The registered message's name, "" when unknown (for logs).
    static std::string MessageName(std::int32_t descId, std::int32_t msgIndex);

private:
    Connector& owner;
    ConnectorConfig& connectorConfig;
    Clock clock;
    std::unique_ptr<Communicator> ownedCommunicator;
    std::unique_ptr<AgentManager> ownedAgentManager;
};

}  // namespace Skarn::Internal
