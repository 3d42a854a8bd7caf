// The host's own verdict on a run to the lobby (--lobby-seconds), over the
// development server: the run ends its time after the lobby loads, and one
// that stops short of the lobby fails, saying why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

// Runs a ClientHost inside the test process and reads its verdict back through runFailure(),
// Summary() and LobbyReachedAt(). Each fixture test starts a DevServer on serverOptions first,
// then StartLobbyRun builds the host on the same settings file, and Run() returns once the run has
// ended. The host's messages gather in the fixture's lines. The option tests at the end need
// neither server nor host: they pass argument lists to ParseClientHostOptions and compare the
// refusal text exactly.
class HostLobbyRunTest : public LoginRoadFixture {
protected:
    // The host on the server's settings, as the login-road fixture starts
    // it, with a run length and a time in the lobby.
    void StartLobbyRun(std::int64_t frames, double lobbySeconds) {
        ClientHostOptions o;
        o.tapsFile = tapsFile;
        o.dataFolder = folder / "data";
        o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
        o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
        o.settingsFile = serverOptions.settingsFile;
        o.frames = frames;
        o.lobbySeconds = lobbySeconds;
        o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
        host = std::make_unique<ClientHost>(o);
        ASSERT_TRUE(host->Start()) << host->error();
    }
};

TEST_F(HostLobbyRunTest, TheRunEndsItsTimeAfterTheLobbyLoadsAndSaysWhen) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartLobbyRun(100'000, 1.5);
    const std::int64_t ran = host->Run();
    // The frame count is only a ceiling here. Staying below it shows that the lobby time ended the
    // run and not the budget.
    EXPECT_LT(ran, 100'000);
    ASSERT_TRUE(host->LobbyReachedAt()) << All();
    EXPECT_EQ(host->runFailure(), "");
    const double end = engine::Engine::Instance().time().time();
    EXPECT_GE(end - *host->LobbyReachedAt(), 1.5);
    // A run stops only between frames, so it may overshoot the requested time a little. With
    // frames of 0.02 s, for example, the accepted span would be from 1.5 up to just under 1.54 s.
    EXPECT_LT(end - *host->LobbyReachedAt(), 1.5 + 2 * host->options().frameSeconds);
    const std::string summary = host->Summary(ran);
    EXPECT_NE(summary.find("; lobby reached at "), std::string::npos) << summary;
    EXPECT_EQ(summary.find("failed"), std::string::npos) << summary;
}

TEST_F(HostLobbyRunTest, ARunThatStopsShortOfTheLobbyFailsSayingWhy) {
    struct Case {
        const char* name;
        int state;
        std::int64_t frames;
        const char* box;  // answered by the test's script; null: the login script
        // Compared as a prefix, because the second row's message goes on with text that differs
        // from run to run.
        const char* failure;
    };
    // The frame budgets decide which ending each row gets: 100'000 leaves room for the pause to
    // end the run first, while 3 frames run out before the login can finish.
    const Case cases[] = {
        // Maintenance: the box is answered, then the login waits at tap to
        // start, which ends the run at once.
        {"the login pauses", 301, 100'000, "PopupMaintenance",
         "the lobby was not reached (the login paused at tap to start)"},
        {"the budget ends", 200, 3, nullptr, "the lobby was not reached (the run ended first); the run ended at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh process state. The old host goes before the reset, the device
        // information is set after it, and the data folder is emptied so that nothing the first
        // row stored reaches the second.
        host.reset();
        ResetHostProcess();
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        std::filesystem::remove_all(folder / "data");
        lines.clear();
        tapsFile.clear();
        // Has to come before StartLobbyRun, which copies tapsFile into the host's options. A row
        // without a box keeps the cleared value.
        if (c.box) UseBoxTaps(c.box);
        // Set before the server is built, since DevServer takes the options in its constructor.
        serverOptions.state = c.state;
        DevServer server(serverOptions);
        ASSERT_TRUE(server.Start());
        StartLobbyRun(c.frames, 1);
        const std::int64_t ran = host->Run();
        EXPECT_FALSE(host->LobbyReachedAt());
        EXPECT_TRUE(host->runFailure().starts_with(c.failure)) << host->runFailure() << "\n" << All();
        EXPECT_NE(host->Summary(ran).find("; lobby not reached; failed: " + host->runFailure()), std::string::npos)
            << host->Summary(ran);
        if (c.state == 301) {
            EXPECT_TRUE(Logged("screen PopupMaintenance: tap ok")) << All();
            // The pause is in the log before the run ends on it.
            EXPECT_LT(LineOf("login: paused (tap to start)"), LineOf("frames run: ")) << All();
            // Ended at the pause, long before the login script's own wait for the lobby.
            EXPECT_LT(engine::Engine::Instance().time().time(), 30.0);
        }
        // The server is local to this iteration but the host belongs to the fixture, so the host
        // is dropped here while its server still exists.
        host.reset();
    }
}

// A run that ends behind the network-retry box did not get where it was
// going: it fails, naming the box, though it reached the lobby.
TEST_F(HostLobbyRunTest, ARunThatEndsWithTheNetworkRetryBoxOpenFailsNamingIt) {
    auto native = std::make_shared<platform::KestraNativeStandIn>();
    platform::SetNativeCode(native);
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartLobbyRun(100'000, 2);
    ASSERT_TRUE(ReachTheLobby());
    // Raised only once the lobby is reached, so the failure below can't be the one for a missed
    // lobby. Run() then carries on with the same host until the lobby time is over.
    native->RaiseEvent("onBaaSAuthError", nlohmann::ordered_json::array(
                                              {platform::KestraNativeStandIn::ErrorJson("NETWORK_ERROR", 0, "x")}));
    const std::int64_t ran = host->Run();
    ASSERT_TRUE(host->LobbyReachedAt()) << All();
    const std::string box = "the run ended with the network-retry box open (PopupMsgNetworkErrorBox";
    EXPECT_TRUE(host->runFailure().starts_with(box)) << host->runFailure() << "\n" << All();
    EXPECT_NE(host->Summary(ran).find("; failed: " + box), std::string::npos) << host->Summary(ran);
    EXPECT_TRUE(Logged(box)) << All();
}

TEST(HostLobbyRunOptionsTest, LobbySecondsAreANumberAboveZeroAndNeedTheLogin) {
    std::string error;
    auto o = ParseClientHostOptions({"--lobby-seconds", "2.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->lobbySeconds, 2.5);
    // An empty command line is valid and leaves the lobby time unset; there is no default length.
    EXPECT_FALSE(ParseClientHostOptions({}, error)->lobbySeconds);
    // A number in any form from_chars reads, exponents included.
    o = ParseClientHostOptions({"--lobby-seconds", "1e3"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->lobbySeconds, 1000.0);
    // The whole argument must be a number, so a leading space or a trailing letter is refused.
    // "nan" needs its own refusal, as it compares false with both limits, while "inf" falls to the
    // upper one. "-0" equals 0 and so is not above it, and 1e9 is a hundred times the limit.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--lobby-seconds"}, "--lobby-seconds needs a value"},
        {{"--lobby-seconds", ""}, "--lobby-seconds needs a value"},
        {{"--lobby-seconds", "abc"}, "--lobby-seconds abc is not a number"},
        {{"--lobby-seconds", "5s"}, "--lobby-seconds 5s is not a number"},
        {{"--lobby-seconds", " 5"}, "--lobby-seconds  5 is not a number"},
        {{"--lobby-seconds", "nan"}, "--lobby-seconds nan is not a number"},
        {{"--lobby-seconds", "inf"}, "--lobby-seconds inf is above the limit of 10000000"},
        {{"--lobby-seconds", "-0"}, "--lobby-seconds -0 is not above 0"},
        {{"--lobby-seconds", "0"}, "--lobby-seconds 0 is not above 0"},
        {{"--lobby-seconds", "-3"}, "--lobby-seconds -3 is not above 0"},
        {{"--lobby-seconds", "1e9"}, "--lobby-seconds 1e9 is above the limit of 10000000"},
        {{"--lobby-seconds", "3", "--no-login"}, "--lobby-seconds needs the login (not --no-login)"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(ParseClientHostOptions(args, error)) << ::testing::PrintToString(args);
        // The string is shared by all rows, so an exact match also notices a refusal that left an
        // earlier row's different message in place.
        EXPECT_EQ(error, expected);
    }
}

TEST(HostLobbyRunOptionsTest, AStageIsAStageIdAndNeedsTheLogin) {
    std::string error;
    auto o = ParseClientHostOptions({"--stage", "1-2-0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->stage, "1-2-0");
    EXPECT_FALSE(ParseClientHostOptions({}, error)->stage);
    // Dots and slashes are outside the permitted characters, so a relative path can't pass as an
    // id. The row of 33 digits is one over the longest length, with every character valid, so only
    // the length can refuse it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--stage"}, "--stage needs a value"},
        {{"--stage", "../1-1-0"}, "--stage ../1-1-0: not a stage id (letters, digits and '-', at most 32)"},
        {{"--stage", std::string(33, '1')},
         "--stage " + std::string(33, '1') + ": not a stage id (letters, digits and '-', at most 32)"},
        {{"--stage", "1-1-0", "--no-login"}, "--stage needs the login (not --no-login)"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(ParseClientHostOptions(args, error)) << ::testing::PrintToString(args);
        EXPECT_EQ(error, expected);
    }
}

TEST(HostLobbyRunOptionsTest, AVersusDropIsSecondsAndNeedsTheVersus) {
    std::string error;
    auto o = ParseClientHostOptions({"--versus", "--versus-drop", "4.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->versusDropSeconds, 4.5);
    EXPECT_FALSE(ParseClientHostOptions({"--versus"}, error)->versusDropSeconds);
    // The first two rows include --versus so that the value itself is what gets refused. The last
    // has a good value, 3, and fails only because --versus is absent.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--versus", "--versus-drop"}, "--versus-drop needs a value"},
        {{"--versus", "--versus-drop", "0"}, "--versus-drop 0 is not above 0"},
        {{"--versus-drop", "3"}, "--versus-drop needs --versus"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(ParseClientHostOptions(args, error)) << ::testing::PrintToString(args);
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
}  // namespace tavor
