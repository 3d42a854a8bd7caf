#pragma once
// The realtime library's entry object: configuration, log callbacks, the
// session agent, user agents by service name and sub id, and the per-frame
// `Update`.
//
// Threading (README.md): create it, call every member and `Update` on one
// thread (the game's main thread); every handler, updater, clock read, log
// call, listener and callback of the library runs there, during `Update`. The
// socket's own I/O threads only push socket events and received bytes into
// a thread-safe queue that `Update` applies. Destroying the connector closes
// the socket silently; no callback runs after that.
//
// Time: request time-outs, resends, pings and reconnection run on the injected
// monotonic clock (the game passes the engine's unscaled clock), read on the
// pump thread only, never on the wall clock.
//
// One `Update`: (1) each packet manager sends its next request if none is in
// flight; (2) while connected, received frames go to their agents; (3) each
// packet manager dispatches what it received, then socket exceptions are
// handled; (4) time-outs are checked; (5) a ping goes out when due. Socket
// events are applied before step 1 and after each step.
#include <cstdint>
#include <memory>
#include <string>

#include "realtime/ConnectorConfig.h"
#include "realtime/Core.h"
#include "realtime/LogLevel.h"
#include "realtime/MulticastDelegate.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/socket/ISkarnSocket.h"

namespace Skarn::Session {
class SessionAgent;
}
namespace Skarn::Socket {
class SkarnSocket;
}

namespace Skarn {

class Agent;

class Connector {
public:
    using Config = ConnectorConfig;
    using Clock = Internal::Core::Clock;

    // `clock` is required (a null one throws `std::invalid_argument`).
    Connector(Config config, Clock clock);
    ~Connector();
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;

    // Network trace lines and warnings/errors. Texts never carry credentials.
    MulticastDelegate<NetLogLevel, const std::string&> LvNetLogger;
    MulticastDelegate<LogLevel, const std::string&> Logger;

    Config& config() { return connectorConfig; }
    std::shared_ptr<Socket::SkarnSocket> SkarnSocket() const;
    // For socket implementations made by the application (the TLS socket):
    // they subscribe the connector's current socket wrapper at each connect.
    Socket::CurrentSocketEvents CurrentSocketEvents();

    // The user agent of that service and sub id, made as a `T` when missing.
    template <typename T>
    T& CreateUserAgent(const std::string& serviceName, const std::string& subId) {
        return ownedCore->agentManager().CreateUserAgent<T>(serviceName, subId);
    }
    Agent* GetUserAgent(const std::string& serviceName, const std::string& subId) const;
    Session::SessionAgent& GetSessionAgent();

    // Closes without reconnecting: not authenticated, reconnection cancelled,
    // socket closed; the close then takes the normal disconnect path.
    void CloseSocket();
    void Update();

    bool IsConnected() const;
    bool IsAuthenticate() const;
    // Connected, authenticated, and that user agent exists and is logged in.
    bool IsLoggedIn(const std::string& serviceName, const std::string& subId) const;

    Internal::Core& core() { return *ownedCore; }

private:
    Config connectorConfig;
    std::unique_ptr<Internal::Core> ownedCore;
};

}  // namespace Skarn
