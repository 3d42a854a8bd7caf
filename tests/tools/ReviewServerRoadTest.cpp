// The client host against the development server, whose management server
// answers 499 (review server access) under one address and serves the
// review build under another: the client moves to the address the answer
// names and logs in from there.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "foundation/prefs/Configuration.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"
#include "support/LoopbackHttpServer.h"

namespace tavor {
namespace {

class ReviewServerRoadTest : public LoginRoadFixture {};

// The client starts on "https://127.0.0.1:<port>" and is sent to
// "https://localhost:<port>": another host, and from an IP address. Only the
// review address names the game server (the settings name a closed port),
// so the lobby is reached only by following the answer.
TEST_F(ReviewServerRoadTest, A499AnswerMovesTheClientToTheNamedManagementServer) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementServer& management = *server.Management();
    const std::string review = "https://localhost:" + std::to_string(server.ManagementPort());
    management.Http().Route("GET", "/management/launching", [&](const test::ReceivedRequest& request) {
        const bool reviewHost = request.Header("Host").value_or("").starts_with("localhost:");
        const std::string body = reviewHost ? test::DevManagementServer::LaunchingJson(management.Script())
                                            : nlohmann::json{{"state", 499}, {"serverUrl", review}}.dump();
        test::ScriptedReply reply = test::ScriptedReply::Text(body);
        reply.contentType = "application/json";
        return reply;
    });
    StartHost([](nlohmann::json& settings) { settings["defaultGameServerAddress"] = "localhost:1"; });

    ASSERT_TRUE(ReachTheLobby());
    std::vector<std::string> launchings;
    for (const auto& request : management.Http().Requests()) {
        if (request.path == "/management/launching") launchings.push_back(request.Header("Host").value_or(""));
    }
    const std::string port = std::to_string(server.ManagementPort());
    EXPECT_EQ(launchings, (std::vector<std::string>{"127.0.0.1:" + port, "localhost:" + port}));
    EXPECT_EQ(Configuration::ManagementServerAddress(), review);
    EXPECT_EQ(server.Game()->Stats().logins, 1);
}

}  // namespace
}  // namespace tavor
