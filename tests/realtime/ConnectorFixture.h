#pragma once
// A connector on a hand-advanced engine clock over the recording socket, with
// a logged-in-able user agent of service "game" (id 3), and helpers that read
// the frames the client wrote and feed it frames as the server would.
#include "realtime/RealtimeClientFixture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "base.pb.h"
#include "engine/Time.h"
#include "internal.pb.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/Connector.h"
#include "realtime/agents/Agent.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"

namespace tavor::test {

// Secrets a login sends; no log line may show them.
inline constexpr const char* kPassword = "word-from-settings";
inline constexpr const char* kIdToken = "id-token-secret-123";

// The base a user agent builds on, with the state hooks the pump reads.
class TestUserAgent : public Skarn::Agent {
public:
    explicit TestUserAgent(Skarn::Internal::Core& core) : Agent(core) {}
    void CallCustomErrorListener(Skarn::Defines::ErrorCode errorCode, const std::string& msgName) override {
        (errorCode == Skarn::Defines::ErrorCode::TIMEOUT ? customTimeouts : customErrors).push_back(msgName);
    }
    bool IsLoggedIn() const override { return loggedIn.load(); }
    void OnSocketClosed() override { loggedIn.store(false); }

    std::atomic<bool> loggedIn{false};
    std::vector<std::string> customTimeouts;
    std::vector<std::string> customErrors;  // SYSTEM_ERROR
};

class ConnectorFixture : public RealtimeClientFixture {
protected:
    static Skarn::ConnectorConfig GameConfig() {
        Skarn::ConnectorConfig config;
        config.pingInterval = 3;
        config.pingDisconnectCount = 5;
        config.defaultReqestTimeout = 20;
        config.defaultRetryCount = 2;
        return config;
    }

    explicit ConnectorFixture(Skarn::ConnectorConfig config = GameConfig()) : RealtimeClientFixture(config) {
        user = &connector.CreateUserAgent<TestUserAgent>("game", "");
    }

    // Connected, authenticated, "game" -> 3 and the user agent logged in.
    void ConnectAndLogIn(bool authenticate = true, bool logIn = true) {
        communicator().Connect(-2, "127.0.0.1", 4000, socket);
        socket->RaiseConnected();
        Pump();  // delivers InternalConnect
        connector.core().agentManager().AddServiceId("game", 3);
        session().SetAuthenticated(authenticate);
        user->loggedIn = logIn;
    }

    std::vector<std::vector<std::uint8_t>> SentRaw() const { return socket->Sent(); }

    TestUserAgent* user = nullptr;
};

}  // namespace tavor::test
