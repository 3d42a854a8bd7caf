// The client host against the development server in-process: what the game
// login sends and what its answer changes, the refusals of the game login
// (the session's are in AuthRefusalRoadTest), lost connections during the
// login, network recovery in the lobby and the failures of the SDK's
// start-up sign-in, seen as the player sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "base.pb.h"
#include "engine/Engine.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/native/YlemNativeStandIn.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/UIAuthentication.h"
#include "sdk/services/CrashReporter.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/ServicePopups.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;
namespace wire = com::velgrin::skarn::common::protocol;

class SessionRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        platform::SetNativeCode(native);
    }

    // `passes` times: the login's screens as a new player answers them, then
    // `box`, which the player reads for a moment and closes with `button`.
    void UseBoxTaps(const std::string& box, const std::string& button, int passes = 1) {
        std::string taps;
        for (int i = 0; i < passes; ++i) {
            taps += "screen PopupSelectCountry optional\n  pick game-language\n"
                    "screen PopupRestoreUserData optional\n  tap NewUser\n"
                    "screen PopupMsgBox optional\n  tap ok\n"
                    "screen PopupSelectCountry optional\n  pick US\n"
                    "screen PopupUserAgreement optional\n  tap Agree\n"
                    "screen " + box + "\n  wait 0.2\n  tap " + button + "\n";
        }
        WriteTaps(taps);
    }
    using LoginRoadFixture::UseBoxTaps;
    static void EditScript(DevServer& server, const std::function<void(test::DevGameServerScript&)>& edit) {
        test::DevGameServerScript script = server.Game()->Script();
        edit(script);
        server.Game()->SetScript(script);
    }
    // The server cuts the connection in the lobby; true once recovery logged
    // in again.
    ::testing::AssertionResult LoseAndRegainTheConnection(DevServer& server) {
        const int before = Count("recovery: logged in again");
        if (server.Game()->DropConnections() != 1) return ::testing::AssertionFailure() << "no connection to cut";
        if (RunUntil([&] { return Count("recovery: logged in again") > before; }, 20000, 0.002)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "recovery did not log in again\n" << All();
    }
    // A fresh process for another run of the host against the same server:
    // a first start again.
    void FreshHost() {
        host.reset();
        ResetHostProcess();
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
        native = std::make_shared<platform::KestraNativeStandIn>();
        platform::SetNativeCode(native);
        std::filesystem::remove_all(folder / "data");
        lines.clear();
    }
    // The player sends the game to the background and brings it back.
    void PauseAndResume() {
        auto& app = engine::Engine::Instance().application();
        app.NotifyPause(true);
        RunUntil([] { return false; }, 5);
        app.NotifyPause(false);
    }
    int NativeCommands(const std::string& method) const {
        int n = 0;
        for (const std::string& m : native->CommandMethods()) n += m == method ? 1 : 0;
        return n;
    }
    // The crash reports sent so far; the service runs once the agreement
    // is stored before the login scene starts.
    static const std::vector<platform::CrashReport>& CrashReports() {
        static const std::vector<platform::CrashReport> none;
        auto* client = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
        return client != nullptr ? client->Reports() : none;
    }
    static int Reported(const std::string& message, int code) {
        int n = 0;
        for (const auto& report : CrashReports()) {
            const auto tab = report.metadata.find(CrashReporter::KEY_CATEGORY_ERROR);
            n += report.message == message && tab != report.metadata.end() &&
                         tab->second.at(CrashReporter::KEY_ERROR_CODE) == std::to_string(code)
                     ? 1
                     : 0;
        }
        return n;
    }
    // The SDK's start-up sign-in fails with the SDK error `type`/`code`
    // (the agreement stored, so the crash reports run); the native half
    // answers everything after it.
    void StartWithAFailedSignIn(const std::string& type, int code) {
        native->SetAnswering(false);
        StartHost();
        AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
        const auto initCalled = [&] {
            for (const auto& call : native->Calls()) {
                if (call.className == platform::KestraNativeStandIn::kBridgeClass && call.method == "init") return true;
            }
            return false;
        };
        ASSERT_TRUE(RunUntil(initCalled, 200)) << All();
        ASSERT_TRUE(native->Commands().empty()) << "a command went unanswered";
        native->SetAnswering(true);
        native->RaiseEvent("onBaaSAuthError",
                           nlohmann::ordered_json::array({platform::KestraNativeStandIn::ErrorJson(type, code, "x")}));
    }
    static constexpr const char* kNewPlayerTaps =
        "screen PopupSelectCountry optional\n  pick game-language\n"
        "screen PopupRestoreUserData optional\n  tap NewUser\n"
        "screen PopupMsgBox optional\n  tap ok\n"
        "screen PopupSelectCountry optional\n  pick US\n"
        "screen PopupUserAgreement optional\n  tap Agree\n"
        "scene LobbyScene within 120\n";
    static GlobalPlayInfo& Play() { return *Global::Inst().PlayInfo(); }
    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }

    std::shared_ptr<platform::KestraNativeStandIn> native = std::make_shared<platform::KestraNativeStandIn>();
};

// A player with a linked platform account and diamonds in the store's
// wallet: the game login names the account and the wallet's totals as the
// wallet read before it left them.
TEST_F(SessionRoadTest, TheGameLoginCarriesTheLinkedAccountAndTheWalletTotals) {
    native->account.linkedAccountId = native->platformAccount->halvernAccountId;
    native->store.wallets["diamond"] = platform::KestraNativeStandIn::Wallet{20, {{"google", 100}}};
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const auto request = server.Game()->Stats().lastLoginRequest;
    EXPECT_EQ(request.baasuserid(), native->account.userId);
    EXPECT_EQ(request.halvernaccountid(), "halvern-1");
    EXPECT_EQ(request.totaldiamonds(), 120);
    EXPECT_EQ(request.freediamonds(), 20);
}

// The login answer's share of the play session: the league rank's display,
// the single mode's first character in the player's play record, the
// friend-battle flag cleared by each answer (a re-login's too); a first
// login has the social links checked (neither is logged in on the device,
// so the messenger's check signs it out).
TEST_F(SessionRoadTest, TheLoginAnswerSetsThePlaySessionAndChecksTheSocialLinks) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    EditScript(server, [](test::DevGameServerScript& script) {
        script.editLogin = [](devgame::GameLoginRes& login) {
            login.set_hideleaguerankdisplay(true);
            login.set_islinkedfacebook(true);
            auto& owned = *login.mutable_ownedcharacters();
            owned.add_characterlist()->set_charactercode(devgame::CHARACTER_CODE_DR_02);
            (*(*owned.mutable_equippedcharactermap())[devgame::GAME_MODE_SINGLE].mutable_slotmap())[0] =
                devgame::CHARACTER_CODE_DR_02;
        };
    });
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_TRUE(Play().hideLeagueRankDisplay.Value());
    EXPECT_EQ(Play().User[0].characterInfo[0].characterCode.Value(), devgame::CHARACTER_CODE_DR_02);
    EXPECT_TRUE(Logged("social: messenger not linked, facebook not linked")) << All();
    ASSERT_GE(YlemStandIn_RequestCount(), 1);
    char first[64];
    YlemStandIn_Request(0, first, sizeof first);
    EXPECT_STREQ(first, "logout");

    Play().isFriendBattle = true;
    EditScript(server, [](test::DevGameServerScript& script) { script.editLogin = nullptr; });
    ASSERT_TRUE(LoseAndRegainTheConnection(server));
    EXPECT_FALSE(Play().isFriendBattle);
    EXPECT_FALSE(Play().hideLeagueRankDisplay.Value());
}

// An answer that says the account is on a new device: a first login takes
// it; a re-login takes nothing of it and restarts the game.
TEST_F(SessionRoadTest, ANewDeviceRestartsAReloginButNotAFirstLogin) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    EditScript(server, [](test::DevGameServerScript& script) {
        script.editLogin = [](devgame::GameLoginRes& login) { login.set_isnewdevice(true); };
    });
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(Logged("box: the game restarts")) << All();
    const std::string nickname = MyInfo().nickname.Value();
    ASSERT_FALSE(nickname.empty());

    EditScript(server, [](test::DevGameServerScript& script) {
        script.editLogin = [](devgame::GameLoginRes& login) {
            login.set_isnewdevice(true);
            login.set_nickname("Moved");
        };
    });
    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return Logged("box: the game restarts"); }, 20000, 0.002)) << All();
    EXPECT_EQ(MyInfo().nickname.Value(), nickname) << "the re-login's answer was not taken";
    EXPECT_TRUE(RunUntil([&] { return Count("scene LoginScene") == 2; })) << All();
}

// The game server closes each connection when its authentication request
// arrives, after the TLS handshake. The close drops the authentication's
// callback; the login must still get its answer, every time, and end in the
// login scene's network box (9), not in 3018 besides it; the player's OK
// leaves the login paused with nothing open.
TEST_F(SessionRoadTest, AConnectionLostDuringTheAuthenticationEndsInTheNetworkBoxEveryTime) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    EditScript(server, [](test::DevGameServerScript& script) { script.cutAtAuthentication = true; });
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run > 0) FreshHost();
        UseBoxTaps("PopupMsgErrorBox");
        StartHost();
        ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupMsgErrorBox: tap ok"); })) << All();
        ASSERT_TRUE(RunUntil(
            [&] {
                return OpenPopups() == 0 && Controller() != nullptr &&
                       Controller()->loadingState() == AuthenticationController::LoadingState::Pause;
            },
            200))
            << All();
        EXPECT_EQ(Count("box: error "), 1) << All();
        EXPECT_TRUE(Logged("box: error 9: ")) << All();
        // The login's answer came: it cleared the load flag, so the next tap
        // to start goes to the server rather than stopping at the flag.
        EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::LoadFlagKey, true));
    }
    EXPECT_EQ(server.Game()->Stats().authentications, kRuns);
}

// The game server refuses the game login: the refusal's screen opens on the
// popup stack with the code, the login is paused, and the player's OK
// restarts the game, which in the login scene leaves tap to start with
// nothing open; a tap asks the server again. A refusal whose answer names no
// code reads as a login that could not be loaded (3017), not as a success.
struct RefusalRow {
    const char* name;
    devgame::ErrorCode loginError;
    std::optional<wire::ResultCodeLogin> loginResult;
    const char* screen;
    const char* button;
    int shownCode;
};
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

class SessionRoadRefusalTest : public SessionRoadTest, public ::testing::WithParamInterface<RefusalRow> {
protected:
    // The code the refusal's screen shows, as its code label reads.
    static std::optional<std::string> ShownCode() {
        if (auto* banned = Top<PopupUserBanned>()) return banned->txtErrorCode->text;
        if (auto* deactivated = Top<PopupDeactivatedHalvernAccount>()) return deactivated->codeText->text;
        if (auto* box = Top<PopupMsgErrorBox>()) return std::to_string(static_cast<int>(box->errorCode()));
        return std::nullopt;
    }
};

TEST_P(SessionRoadRefusalTest, ARefusedLoginShowsItsScreenAndTheOkRestarts) {
    const RefusalRow& row = GetParam();
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    EditScript(server, [&](test::DevGameServerScript& script) {
        script.loginError = row.loginError;
        script.loginResult = row.loginResult;
    });
    UseBoxTaps(row.screen, row.button, 2);
    StartHost();
    std::optional<std::string> shown;
    ASSERT_TRUE(RunUntil([&] { return Logged(std::string("screen ") + row.screen + ": tap"); }, 4000, 0.05, [&] {
        if (!shown) shown = ShownCode();
    })) << All();
    // The refusal notices show "ErrorCode_CodeFormat" of Base_Error with the
    // code in four digits; the error box its code as it reads it.
    const std::string code = std::to_string(row.shownCode);
    EXPECT_EQ(shown, std::optional<std::string>(std::string(row.screen) == "PopupMsgErrorBox" ? code
                                                                                           : "Error code: " + code));
    EXPECT_TRUE(Logged("box: login refused: " + std::to_string(row.shownCode))) << All();
    ASSERT_TRUE(RunUntil([&] { return OpenPopups() == 0; }, 100)) << All();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->loadingState(), AuthenticationController::LoadingState::Pause);
    EXPECT_FALSE(Logged("scene LobbyScene"));
    EXPECT_FALSE(Logged("master data:")) << "a refused login fetches no master data";

    ASSERT_TRUE(Controller()->uiAuthentication->btnTapToStart->Click());
    ASSERT_TRUE(RunUntil([&] { return Count("box: login refused: ") == 2; })) << All();
    EXPECT_EQ(server.Game()->Stats().logins, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SessionRoadRefusalTest,
    ::testing::Values(RefusalRow{"Banned", devgame::NOT_ALLOWED_USER, std::nullopt, "PopupUserBanned", "ok", 3000},
                      RefusalRow{"Deactivated", devgame::USER_ALREADY_DEACTIVATED, std::nullopt,
                                 "PopupDeactivatedHalvernAccount", "Ok", 1003},
                      RefusalRow{"AnotherCode", devgame::DUPLICATED_LOGIN, std::nullopt, "PopupMsgErrorBox", "ok",
                                 3007},
                      RefusalRow{"WithoutACode", devgame::NONE, wire::LOGIN_FAIL_CONTENT, "PopupMsgErrorBox", "ok",
                                 3017}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- network recovery in the lobby ----

// In the lobby the player sends the game to the background and back. The
// session is still up: recovery checks the service with the management
// server, reads the wallet and synchronises the clock, logs in nowhere, and
// tells the server where the player is.
TEST_F(SessionRoadTest, PauseAndResumeInTheLobbyRunTheRecovery) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    RunUntil([] { return false; }, 20);
    const auto before = server.Game()->Stats();
    const int walletReads = NativeCommands("VirtualCurrencyWalletGetAll");
    const auto stateRequests = [&] {
        int n = 0;
        for (const auto& request : server.Management()->Http().Requests()) {
            n += request.path == "/management/service-state" ? 1 : 0;
        }
        return n;
    };
    const int statesBefore = stateRequests();

    PauseAndResume();
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); })) << All();
    // The location is one way: it reaches the server a little later.
    EXPECT_TRUE(RunUntil([&] { return server.Game()->Stats().userLocations == before.userLocations + 1; }, 200));
    const auto after = server.Game()->Stats();
    EXPECT_EQ(stateRequests(), statesBefore + 1);
    EXPECT_EQ(NativeCommands("VirtualCurrencyWalletGetAll"), walletReads + 1);
    EXPECT_EQ(after.clockRequests, before.clockRequests + 1);
    EXPECT_EQ(after.logins, before.logins);
    EXPECT_EQ(Count("scene LobbyScene"), 1);
}

// The connection is lost in the lobby and the server answers the re-login
// only after 8 s of game time. That is within the game server's request
// time-out (20 s): recovery waits for the one answer and logs in again, with
// no second attempt and no retry prompt.
TEST_F(SessionRoadTest, AReloginAnsweredAfterEightSecondsSucceeds) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const int logins = server.Game()->Stats().logins;
    EditScript(server, [](test::DevGameServerScript& script) { script.holdLogins = true; });
    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().logins == logins + 1; }, 20000, 0.002)) << All();

    bool prompted = false;
    const auto watch = [&] { prompted = prompted || Top<PopupMsgNetworkErrorBox>() != nullptr; };
    const engine::Time& clock = engine::Engine::Instance().time();
    const double heldAt = clock.time();
    RunUntil([&] { return clock.time() - heldAt >= 8.0; }, 400, 0.05, watch);
    ASSERT_GE(clock.time() - heldAt, 8.0);
    EXPECT_FALSE(Logged("recovery: logged in again")) << "answered before the release";
    EditScript(server, [](test::DevGameServerScript& script) { script.holdLogins = false; });
    EXPECT_EQ(server.Game()->ReleaseHeldLogins(), 1) << "one attempt only";

    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 400, 0.05, watch)) << All();
    EXPECT_FALSE(prompted);
    EXPECT_EQ(server.Game()->Stats().logins, logins + 1);
    EXPECT_FALSE(Logged("recovery: the game restarts"));
}

// The service goes into maintenance while the player is away: back in the
// lobby, recovery's service check finds 301 and shows the maintenance notice
// rather than a retry prompt; its OK restarts the game into the login scene.
TEST_F(SessionRoadTest, MaintenanceFoundOnResumeShowsItsNoticeAndOkRestarts) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    test::DevManagementScript script = server.Management()->Script();
    script.state = 301;
    server.Management()->SetScript(script);

    PauseAndResume();
    bool prompted = false;
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMaintenance>() != nullptr; }, 0, 0,
                         [&] { prompted = prompted || Top<PopupMsgNetworkErrorBox>() != nullptr; }))
        << All();
    EXPECT_FALSE(prompted);
    EXPECT_FALSE(Logged("recovery: logged in again"));
    const int logins = server.Game()->Stats().logins;
    ASSERT_TRUE(Top<PopupMaintenance>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count("scene LoginScene") == 2; })) << All();
    // The login's own service check finds the maintenance too.
    EXPECT_TRUE(RunUntil([&] { return Top<PopupMaintenance>() != nullptr; })) << All();
    EXPECT_EQ(server.Game()->Stats().logins, logins);
}

// The platform SDK reports a failed re-authentication in the lobby. A
// network error shows the retry prompt, whose OK runs the recovery of a lost
// session: the back-end sign-in again, the wallet, and the game server's
// session, which is still up and logged in (so no second login); any other
// code shows its error box, whose OK restarts the game.
TEST_F(SessionRoadTest, APlatformNetworkErrorInTheLobbyOffersARetryThatRecovers) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const int logins = server.Game()->Stats().logins;
    const int signIns = NativeCommands("RetryBaaSAuth");
    native->RaiseEvent("onBaaSAuthError", nlohmann::ordered_json::array(
                                              {platform::KestraNativeStandIn::ErrorJson("NETWORK_ERROR", 0, "x")}));
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMsgNetworkErrorBox>() != nullptr; }, 200)) << All();
    ASSERT_TRUE(Top<PopupMsgNetworkErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); })) << All();
    EXPECT_EQ(NativeCommands("RetryBaaSAuth"), signIns + 1);
    EXPECT_EQ(server.Game()->Stats().logins, logins);
    EXPECT_EQ(Count("scene LobbyScene"), 1);
}

TEST_F(SessionRoadTest, APlatformAccountErrorInTheLobbyShowsItsBoxAndOkRestarts) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    native->RaiseEvent("onBaaSAuthError", nlohmann::ordered_json::array(
                                              {platform::KestraNativeStandIn::ErrorJson("KESTRA_ERROR", 401, "x")}));
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMsgErrorBox>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), ErrorCode::VRK_NOT_AUTHENTICATED);
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    EXPECT_TRUE(RunUntil([&] { return Count("scene LoginScene") == 2; })) << All();
}

// ---- the start-up sign-in's failures ----

// The SDK finds the account deactivated (9015): its own screen with the
// code, not a plain error box; the failure is in the crash reports; OK signs
// in with the platform account again and the login goes on to the lobby.
TEST_F(SessionRoadTest, ADeactivatedAccountAtStartUpShowsItsScreenAndOkSignsInAgain) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps(std::string("screen PopupDeactivatedHalvernAccount\n  wait 0.2\n  tap Ok\n") + kNewPlayerTaps);
    StartWithAFailedSignIn("INVALID_VEXA_USER", 400);
    std::optional<std::string> shown;
    ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupDeactivatedHalvernAccount: tap Ok"); }, 0, 0, [&] {
        if (auto* screen = Top<PopupDeactivatedHalvernAccount>(); screen != nullptr && !shown) {
            shown = screen->codeText->text;
        }
    })) << All();
    EXPECT_EQ(shown, std::optional<std::string>("Error code: 9015"));
    EXPECT_FALSE(Logged("box: error 9015")) << All();
    EXPECT_EQ(Reported("Failed to initialize Kestra SDK", 9015), 1);
    EXPECT_EQ(NativeCommands("AuthorizeByHalvernAccount"), 1);
    EXPECT_TRUE(ReachTheLobby());
}

// New terms of use (9016): a message box with the error's text; closing it
// signs in with the platform account again.
TEST_F(SessionRoadTest, NewTermsAtStartUpShowAMessageBoxAndItsOkSignsInAgain) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps(std::string("screen PopupMsgBox\n  wait 0.2\n  tap ok\n") + kNewPlayerTaps);
    StartWithAFailedSignIn("VEXA_EULA_UPDATE", 0);
    std::optional<std::string> shown;
    bool errorBox = false;
    ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupMsgBox: tap ok"); }, 0, 0, [&] {
        errorBox = errorBox || Top<PopupMsgErrorBox>() != nullptr;
        if (auto* box = Top<PopupMsgBox>(); box != nullptr && !shown) shown = box->messageText->text;
    })) << All();
    EXPECT_FALSE(errorBox);
    ASSERT_TRUE(shown.has_value());
    const std::string text = Error(ErrorCode::VRK_EULA_UPDATE).Message();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("ErrorCode_"), std::string::npos) << "a text of its own, not the label: " << text;
    EXPECT_NE(shown->find(text), std::string::npos) << *shown;
    EXPECT_EQ(Reported("Failed to initialize Kestra SDK", 9016), 1);
    EXPECT_EQ(NativeCommands("AuthorizeByHalvernAccount"), 1);
    EXPECT_TRUE(ReachTheLobby());
}

// The management server cannot be reached at start-up: the failure is in
// the crash reports, besides its error box.
TEST_F(SessionRoadTest, AnUnreachableManagementServerAtStartUpIsReported) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementScript script = server.Management()->Script();
    script.failStatus = 503;
    server.Management()->SetScript(script);
    UseBoxTaps("PopupMsgErrorBox");
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupMsgErrorBox: tap ok"); })) << All();
    int reported = 0;
    for (const auto& report : CrashReports()) {
        reported += report.message == "Failed to load service or support info from management server" ? 1 : 0;
    }
    EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace tavor
