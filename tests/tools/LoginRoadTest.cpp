// The client host against the development server in-process: from start-up
// through the login sequence to the lobby, and the failure rows that stop
// the sequence on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "foundation/AdvancedPlayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "platform/http/HttpClient.h"
#include "realtime/queue/Communicator.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;
namespace devgame = test::devgame;

class LoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHostProcess();
        folder = fs::temp_directory_path() /
                 ("tavor-login-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        serverOptions.settingsFile = folder / "settings.json";
        serverOptions.masterFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/master";
    }
    void TearDown() override {
        host.reset();
        ResetHostProcess();
        fs::remove_all(folder);
    }

    // Starts the host on the server's settings (edited by `edit`).
    void StartHost(const std::function<void(nlohmann::json&)>& edit = {}) {
        fs::path settings = serverOptions.settingsFile;
        if (edit) {
            std::ifstream in(settings);
            nlohmann::json json = nlohmann::json::parse(in);
            edit(json);
            settings = folder / "edited.json";
            std::ofstream(settings) << json.dump();
        }
        ClientHostOptions o;
        o.dataFolder = folder / "data";
        o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
        o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
        o.settingsFile = settings;
        o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
        host = std::make_unique<ClientHost>(o);
        ASSERT_TRUE(host->Start()) << host->error();
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Frames of 50 ms game time, each after waiting (bounded) for the
    // network, until `done`; false at the wall-clock bound.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            platform::Http().WaitForActivity(std::chrono::milliseconds(2));
            if (BrisaNet* net = BrisaNet::GetInstance()) {
                net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(2));
            }
            host->RunFrame(0.05);
        }
        return done();
    }
    // The index of the first line holding `text`; past the end when none does.
    std::size_t LineOf(const std::string& text) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return i;
        }
        return lines.size() + 1;
    }
    static void SetDevice(const std::string& language, const std::string& country) {
        platform::FixedDeviceInfo::Facts facts;
        facts.locale = platform::DeviceLocale{language, country, language};
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    }
    AuthenticationController* Controller() const {
        return engine::Engine::Instance().FindObjectOfType<AuthenticationController>();
    }

    fs::path folder;
    DevServerOptions serverOptions;
    std::unique_ptr<ClientHost> host;
    std::vector<std::string> lines;
};

TEST_F(LoginRoadTest, AFirstStartLogsInLoadsTheMasterDataAndReachesTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetDevice("ja", "JP");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    ASSERT_TRUE(Logged("scene LobbyScene")) << All();
    EXPECT_TRUE(Logged("scene LoginScene"));
    EXPECT_TRUE(Logged("master data: 20 parts")) << "part 0's maps, the marker, then parts 1 to 18";
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, 1);
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.masterRequests, 19);
    EXPECT_GT(stats.clockRequests, 0);
    EXPECT_TRUE(Global::Inst().ServerClock());
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::FirstLoginKey, true));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::LoadFlagKey, true));
    EXPECT_TRUE(BrisaNet::Inst()->IsLoggedIn);
    // The new player's screens, answered on the popup stack.
    EXPECT_FALSE(Logged("screen PopupSelectCountry")) << "the device's language is the game's";
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "ja-JP");
    EXPECT_LT(LineOf("screen PopupRestoreUserData: new player"), LineOf("screen PopupUserAgreement: accepted"));
    EXPECT_LT(LineOf("screen PopupUserAgreement: accepted"), LineOf("scene LobbyScene"));
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetString(AuthenticationController::TermsVersionKey).empty());
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::PrivacyVersionKey));
}

// A device language the game lacks: English until the player picks one in
// the list, which comes before the new-player screen.
TEST_F(LoginRoadTest, AnUnsupportedDeviceLanguageAsksForTheLanguageFirst) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetDevice("xx", "XX");
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    ASSERT_TRUE(Logged("scene LobbyScene")) << All();
    EXPECT_LT(LineOf("screen PopupSelectCountry: picked en-US"), LineOf("screen PopupRestoreUserData: new player"));
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "en-US");
}

// After a successful login the next start asks nothing of the player.
TEST_F(LoginRoadTest, ALaterStartGoesStraightToTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    ASSERT_TRUE(Logged("scene LobbyScene")) << All();
    ASSERT_TRUE(host->Shutdown()) << host->error();
    host.reset();
    ResetHostProcess();
    lines.clear();

    StartHost();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    ASSERT_TRUE(Logged("scene LobbyScene")) << All();
    EXPECT_FALSE(Logged("screen ")) << All();
    EXPECT_EQ(server.Game()->Stats().logins, 2);
}

// Killed between the wallet read and the game server's answer: the next
// start stops once at tap to start without a box, and the tap goes through.
TEST_F(LoginRoadTest, AnInterruptedLoginPausesOnceAndTheNextTapReachesTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    AdvancedPlayerPrefs::SetBool(AuthenticationController::LoadFlagKey, true);
    ASSERT_TRUE(RunUntil([&] { return Logged("login: paused"); })) << All();
    EXPECT_FALSE(Logged("box:")) << All();
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::LoadFlagKey, true));
    EXPECT_EQ(server.Game()->Stats().logins, 0);

    ASSERT_NE(Controller(), nullptr);
    Controller()->AuthenticateBaaSUser();
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene"); })) << All();
    EXPECT_EQ(server.Game()->Stats().logins, 1);
}

struct FailureRow {
    const char* name;
    int state;                 // the service state served
    bool managementDown;       // the settings name a port where nothing listens
    devgame::ErrorCode loginError;
    bool masterDataStalls;
    const char* logged;        // what the host logs for the row
    bool pauses;               // the sequence ends in Pause (else it waits)
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

class LoginRoadFailureTest : public LoginRoadTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(LoginRoadFailureTest, StopsBeforeTheLobby) {
    const FailureRow& row = GetParam();
    serverOptions.state = row.state;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.loginError = row.loginError;
    script.answerMasterData = !row.masterDataStalls;
    server.Game()->SetScript(script);
    StartHost([&](nlohmann::json& settings) {
        if (row.managementDown) settings["managementServer"] = "https://127.0.0.1:1";
    });
    ASSERT_TRUE(RunUntil([&] { return Logged(row.logged); })) << "never logged: " << row.logged << "\n" << All();
    // A while longer: nothing more happens on its own.
    RunUntil([] { return false; }, 100);
    EXPECT_FALSE(Logged("scene LobbyScene"));
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->loadingState() == AuthenticationController::LoadingState::Pause, row.pauses);
    EXPECT_EQ(Logged("login: paused"), row.pauses);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoginRoadFailureTest,
    ::testing::Values(FailureRow{"ManagementDown", 200, true, devgame::NONE, false, "box: error 2004", true},
                      FailureRow{"Maintenance", 301, false, devgame::NONE, false, "service state 301", true},
                      FailureRow{"MandatoryUpdate", 300, false, devgame::NONE, false, "service state 300", false},
                      FailureRow{"LoginRefused", 200, false, devgame::NOT_ALLOWED_USER, false,
                                 "box: login refused: 3000", true},
                      FailureRow{"MasterDataStalls", 200, false, devgame::NONE, true, "box: the game restarts", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
