// The client host against the development server in-process: from start-up
// through the login sequence to the lobby, with the host's login script
// answering the screens, and the failure rows that stop the sequence on the
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/device/DeviceInfo.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/AchievementManager.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/services/CrashReporter.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

class LoginRoadTest : public LoginRoadFixture {};

TEST_F(LoginRoadTest, AFirstStartLogsInLoadsTheMasterDataAndReachesTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetDevice("ja", "JP");
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_TRUE(Logged("scene LoginScene"));
    EXPECT_TRUE(Logged("master data: 24 parts")) << "part 0's maps in five parts, the marker, then parts 1 to 18";
    // Stage maps 1-1-0, 1-2-0, 1-2-1, 1-3-0, 1-4-0 to 1-7-0, 1-21-0, 1-45-0, 2-20-0,
    // 5-3-1 and the event world's 6-1-0 to 6-5-0 (3-2-0 is a versus map,
    // 7-10001-0 the bonus stage); None and the sample's master characters.
    EXPECT_TRUE(Logged("login: 27 stage records, ")) << All();
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, 1);
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.masterRequests, 19);
    EXPECT_GT(stats.clockRequests, 0);
    EXPECT_TRUE(Global::Inst().ServerClock());
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::FirstLoginKey, true));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(AuthenticationController::LoadFlagKey, true));
    EXPECT_TRUE(BrisaNet::Inst()->IsLoggedIn);
    // The content reward of the download tutorial (its row's index) was asked once.
    EXPECT_EQ(stats.contentRewardRequests, 1);
    EXPECT_EQ(stats.lastContentRewardIdx, 7);
    EXPECT_FALSE(Logged("the data download is due")) << "tutorial 20400 is not cleared";
    // The services the sequence starts, in its order; no agreement was stored
    // at scene start, so attribution and the crash reports start at the agree.
    // The development server numbers its first player 100001.
    EXPECT_TRUE(UlmeterWrapper::Inst().IsInitialized());
    EXPECT_EQ(AnalyticsSteps(), (std::vector<std::string>{"step SPLASH", "step AGREEMENT_COUNTRY_SELECT",
                                                          "step TITLE", "user 100001", "profile"}));
    // The profile at the lobby is the player's.
    const auto profiles = AnalyticsStandIn()->FirstTexts("sendProfile");
    ASSERT_FALSE(profiles.empty());
    EXPECT_EQ(profiles.back().rfind(R"({"L_MID":"100001","L_ULV":)", 0), 0u) << profiles.back();
    ASSERT_NE(AchievementManager::Inst().Recording(), nullptr);
    EXPECT_EQ(AchievementManager::Inst().Recording()->Calls(), (std::vector<std::string>{"Activate", "SignIn interactive"}));
    EXPECT_TRUE(AttributionWrapper::Inst().IsInitialized());
    EXPECT_TRUE(CrashReporter::Inst().IsInitialized());
    // The new player's screens, answered on the popup stack.
    EXPECT_FALSE(Logged("screen PopupSelectCountry")) << "the device's language is the game's";
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "ja-JP");
    EXPECT_LT(LineOf("screen PopupRestoreUserData: tap NewUser"), LineOf("screen PopupUserAgreement: tap Agree"));
    EXPECT_LT(LineOf("screen PopupUserAgreement: tap Agree"), LineOf("scene LobbyScene"));
    // The host's login script ends with the lobby.
    const std::string done = "taps: " + std::string(TAVOR_SOURCE_RESOURCE_DIR) + "/host/login.taps done";
    EXPECT_TRUE(RunUntil([&] { return Logged(done); }, 10)) << All();
    EXPECT_TRUE(host->Player()->Finished());
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetString(AuthenticationController::TermsVersionKey).empty());
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::PrivacyVersionKey));
}

// A start with the agreement stored starts attribution and the crash reports
// at scene start; the report user becomes the player's number at login.
TEST_F(LoginRoadTest, AStoredAgreementStartsTheReportServices) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    // Scene start is still to come: the login scene loads over frames.
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_TRUE(AttributionWrapper::Inst().IsInitialized());
    auto* attribution = dynamic_cast<platform::RecordingAttributionClient*>(&AttributionWrapper::Inst().Client());
    ASSERT_NE(attribution, nullptr);
    EXPECT_EQ(attribution->StartCount(), 1);
    ASSERT_TRUE(CrashReporter::Inst().IsInitialized());
    auto* client = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->StartCount(), 1);
    EXPECT_EQ(client->Settings().releaseStage, Configuration::CrashReportEnvironmentStage);
    EXPECT_EQ(client->UserId(), CrashReporter::EncodeUserNo(100001));
}

TEST_F(LoginRoadTest, OptingOutKeepsTheReportServicesOff) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    Configuration::SetOptOut(true);
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(AttributionWrapper::Inst().IsInitialized());
    EXPECT_FALSE(CrashReporter::Inst().IsInitialized());
}

// The first start takes the device language in its game form, or "en-US"
// and the language list when the device's is not one of the game's.
struct LanguageRow {
    const char* name;
    const char* deviceLanguage;
    const char* deviceCountry;
    const char* gameLanguage;
    bool asksForALanguage;
};
void PrintTo(const LanguageRow& row, std::ostream* out) { *out << row.name; }

class LoginRoadLanguageTest : public LoginRoadTest, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(LoginRoadLanguageTest, TheFirstStartSetsTheGameLanguage) {
    const LanguageRow& row = GetParam();
    platform::FixedDeviceInfo::Facts facts;
    facts.locale = platform::DeviceLocale{row.deviceLanguage, row.deviceCountry, ""};
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // The host's root hands the language to no platform SDK: the kept choice tells.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LOCAL_GAME_LANGUAGE), row.gameLanguage);
    const auto steps = AnalyticsSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "step LANGUAGE_SELECT_OPTIONAL"), row.asksForALanguage ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoginRoadLanguageTest,
                         ::testing::Values(LanguageRow{"SupportedRegion", "ja", "JP", "ja-JP", false},
                                           LanguageRow{"OtherRegion", "ja", "AT", "ja-JP", false},
                                           LanguageRow{"Unsupported", "xx", "YY", "en-US", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a start with stored legal-page versions reads the server's; a changed
// terms version, or a privacy version of 2 or more that differs, asks for
// the agreement again (the host's screen accepts it).
struct AgreementVersionsRow {
    const char* name;
    const char* storedTerms;  // null: not stored
    const char* storedPrivacy;
    const char* serverTerms;
    const char* serverPrivacy;
    bool asksAgain;
};
void PrintTo(const AgreementVersionsRow& row, std::ostream* out) { *out << row.name; }

class LoginRoadAgreementTest : public LoginRoadTest, public ::testing::WithParamInterface<AgreementVersionsRow> {};

TEST_P(LoginRoadAgreementTest, ReadsTheLegalPageVersions) {
    const AgreementVersionsRow& row = GetParam();
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevManagementScript script = server.Management()->Script();
    script.termsVersion = row.serverTerms;
    script.privacyVersion = row.serverPrivacy;
    server.Management()->SetScript(script);
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    AdvancedPlayerPrefs::SetBool(AuthenticationController::FirstLoginKey, false);
    if (row.storedTerms) AdvancedPlayerPrefs::SetString(AuthenticationController::TermsVersionKey, row.storedTerms);
    if (row.storedPrivacy) {
        AdvancedPlayerPrefs::SetString(AuthenticationController::PrivacyVersionKey, row.storedPrivacy);
    }
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(Logged("the user agreement was updated"), row.asksAgain);
    // Asked again: the notice, then the agreement screen, which stores the
    // agreement and the server's versions anew.
    EXPECT_EQ(Logged("screen PopupMsgBox: tap ok"), row.asksAgain) << All();
    EXPECT_EQ(Logged("screen PopupUserAgreement: tap Agree"), row.asksAgain);
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    if (row.asksAgain) {
        EXPECT_EQ(AdvancedPlayerPrefs::GetString(AuthenticationController::TermsVersionKey), row.serverTerms);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoginRoadAgreementTest,
    ::testing::Values(AgreementVersionsRow{"Unchanged", "1.0", "3", "1.0", "3", false},
                      AgreementVersionsRow{"NothingStored", nullptr, nullptr, "9.0", "9", false},
                      AgreementVersionsRow{"TermsChanged", "1.0", "1", "1.1", "1", true},
                      AgreementVersionsRow{"PrivacyTwoChanged", "1.0", "1", "1.0", "2", true},
                      AgreementVersionsRow{"PrivacyOneDiffers", "1.0", "0", "1.0", "1", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A linked platform account whose country is not the player's: another
// supported country asks for the agreement again; an unsupported one stops
// with box 3013.
struct CountryRow {
    const char* name;
    const char* accountCountry;
    bool reachesTheLobby;
};
void PrintTo(const CountryRow& row, std::ostream* out) { *out << row.name; }

class LoginRoadCountryTest : public LoginRoadTest, public ::testing::WithParamInterface<CountryRow> {};

TEST_P(LoginRoadCountryTest, ChecksTheLinkedAccountsCountry) {
    const CountryRow& row = GetParam();
    auto native = std::make_shared<platform::KestraNativeStandIn>();
    native->account.linkedAccountId = native->platformAccount->halvernAccountId;
    native->platformAccount->country = row.accountCountry;
    platform::SetNativeCode(native);
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    if (!row.reachesTheLobby) UseBoxTaps("PopupMsgErrorBox");
    StartHost();
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    AdvancedPlayerPrefs::SetBool(AuthenticationController::FirstLoginKey, false);
    ASSERT_TRUE(RunUntil([&] { return Logged("scene LobbyScene") || Logged("login: paused"); })) << All();
    ASSERT_TRUE(SocialHalvern::Inst().IsLinkedHalvern()) << All();
    EXPECT_EQ(Logged("scene LobbyScene"), row.reachesTheLobby) << All();
    EXPECT_EQ(Logged("box: error 3013"), !row.reachesTheLobby);
    // 3013 restarts the game at OK: in the login scene that pauses the login.
    EXPECT_EQ(Logged("screen PopupMsgErrorBox: tap ok"), !row.reachesTheLobby) << All();
    EXPECT_EQ(Logged("login: paused"), !row.reachesTheLobby) << All();
    EXPECT_EQ(OpenPopups(), 0u);
    // Another supported country asks for the agreement again (the host's
    // player accepts it); the refused one stops before asking.
    EXPECT_EQ(Logged("screen PopupUserAgreement: tap Agree"), row.reachesTheLobby) << All();
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
}

INSTANTIATE_TEST_SUITE_P(Rows, LoginRoadCountryTest,
                         ::testing::Values(CountryRow{"Supported", "GB", true}, CountryRow{"Unsupported", "ZZ", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The data download is due once the download tutorial is cleared.
TEST_F(LoginRoadTest, AClearedDownloadTutorialMakesTheDownloadDue) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.loginTutorials = {AuthenticationController::DownloadTutorialId};
    server.Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_TRUE(Logged("the data download is due")) << All();
}

// A device language the game lacks: English until the player picks one in
// the list, which comes before the new-player screen.
TEST_F(LoginRoadTest, AnUnsupportedDeviceLanguageAsksForTheLanguageFirst) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetDevice("xx", "XX");
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_LT(LineOf("screen PopupSelectCountry: pick en-US"), LineOf("screen PopupRestoreUserData: tap NewUser"));
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "en-US");
}

// The login's two lists keep the player's choice, not the one they opened
// with: a language and a country other than the defaults reach the game's
// language and the game login.
TEST_F(LoginRoadTest, TheLanguageAndCountryListsKeepThePlayersChoice) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    SetDevice("xx", "XX");
    WriteTaps("screen PopupSelectCountry\n  pick ja-JP\n"
              "screen PopupRestoreUserData optional\n  tap NewUser\n"
              "screen PopupMsgBox optional\n  tap ok\n"
              "screen PopupSelectCountry\n  pick KR\n"
              "screen PopupUserAgreement optional\n  wait 0.2\n  tap Agree\n");
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    EXPECT_EQ(Global::Inst().Languages().GetGameLanguage(), "ja-JP");
    EXPECT_EQ(server.Game()->Stats().lastLoginRequest.usercountry(), "KR") << All();
    EXPECT_EQ(server.Game()->Stats().lastLoginRequest.userlanguage(), "ja-JP") << All();
}

// After a successful login the next start asks nothing of the player.
TEST_F(LoginRoadTest, ALaterStartGoesStraightToTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(host->Shutdown()) << host->error();
    host.reset();
    ResetHostProcess();
    lines.clear();

    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(Logged("screen ")) << All();
    EXPECT_EQ(server.Game()->Stats().logins, 2);
}

// Killed between the wallet read and the game server's answer: the next
// start stops once at tap to start without a box, and the tap goes through
// (the new player's screens come again first).
TEST_F(LoginRoadTest, AnInterruptedLoginPausesOnceAndTheNextTapReachesTheLobby) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    WriteTaps(R"taps(
screen PopupRestoreUserData
    tap NewUser
screen PopupUserAgreement
    tap Agree
    wait log "login: paused (tap to start)"
# The test taps to start.
screen PopupRestoreUserData
    tap NewUser
screen PopupUserAgreement
    tap Agree
scene LobbyScene
)taps");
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
    EXPECT_EQ(Count(lines, "screen PopupRestoreUserData: tap NewUser"), 2) << All();
    EXPECT_EQ(Count(lines, "screen PopupUserAgreement: tap Agree"), 2) << All();
    RunUntil([&] { return host->Player()->Finished(); }, 10);
    EXPECT_TRUE(host->Player()->Finished()) << All();
}

// The server cuts the connection in the lobby: recovery reads the wallet,
// logs in again and tells the server the location once; the lobby stays.
TEST_F(LoginRoadTest, AConnectionDroppedInTheLobbyIsHealedByOneRelogin) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    RunUntil([] { return false; }, 20);
    const auto before = server.Game()->Stats();
    const std::size_t linesBefore = lines.size();

    ASSERT_EQ(server.Game()->DropConnections(), 1);
    // Short frames: a loaded machine's slower reconnect must not look like
    // the server's silence on the game clock (20 s of it take at least 40 s
    // of waiting for the sockets).
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again") || Logged("box:"); }, 20000, 0.002))
        << All();
    RunUntil([] { return false; }, 40);

    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end());
    EXPECT_EQ(Count(after, "recovery: logged in again"), 1) << All();
    EXPECT_EQ(Count(after, "box:"), 0) << All();
    EXPECT_EQ(Count(after, "scene "), 0) << "no scene is loaded again\n" << All();
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, before.authentications + 1);
    EXPECT_EQ(stats.logins, before.logins + 1);
    EXPECT_EQ(stats.userLocations, before.userLocations + 1);
    EXPECT_EQ(stats.players, 1) << "the same player logged in again";
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
    EXPECT_TRUE(BrisaNet::Inst()->IsSessionLoggedIn());
    EXPECT_FALSE(BrisaNet::Inst()->IsShowNetworkRetry.Value());
}

// The game server is gone: the re-login fails and the retry prompt comes
// up; retrying fails the same way, and the answer "restart" takes the
// client back to the login scene.
TEST_F(LoginRoadTest, AConnectionLostWithTheServerGoneEndsInTheRetryPromptAndARestart) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const int locationsBefore = server.Game()->Stats().userLocations;

    ASSERT_EQ(server.Game()->DropConnections(), 1);
    server.Game()->Stop();
    // The lobby has no host player: the test is the player. It retries once
    // (the server is still gone: the prompt comes back), then gives up.
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMsgNetworkErrorBox>() != nullptr; })) << All();
    EXPECT_EQ(Count(lines, "box: network retry"), 1) << All();
    ASSERT_TRUE(Top<PopupMsgNetworkErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count(lines, "box: network retry") == 2 && Top<PopupMsgNetworkErrorBox>(); }))
        << All();
    EXPECT_EQ(OpenPopups(), 1u) << "one prompt at a time";
    EXPECT_EQ(Count(lines, "scene LoginScene"), 1) << "retrying restarts nothing";
    ASSERT_TRUE(Top<PopupMsgNetworkErrorBox>()->cancelButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Count(lines, "scene LoginScene") == 2; })) << All();
    EXPECT_EQ(Count(lines, "box: network retry"), 2) << All();
    EXPECT_EQ(Count(lines, "recovery: the game restarts"), 1) << All();
    EXPECT_FALSE(Logged("recovery: logged in again"));
    EXPECT_EQ(server.Game()->Stats().userLocations, locationsBefore);
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LoginScene);
}

struct FailureRow {
    const char* name;
    int state;                 // the service state served
    bool managementDown;       // the settings name a port where nothing listens
    devgame::ErrorCode loginError;
    bool masterDataStalls;
    const char* logged;        // what the host logs for the row
    bool pauses;               // the sequence ends in Pause (else it waits)
    // The box the road ends in, answered (OK) by the host's player; null: none.
    const char* box;
    devgame::ErrorCode contentRewardError = devgame::NONE;
    bool legalPagesUnversioned = false;  // with versions stored, the pages carry none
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
    script.contentRewardError = row.contentRewardError;
    server.Game()->SetScript(script);
    if (row.legalPagesUnversioned) {
        test::DevManagementScript management = server.Management()->Script();
        management.legalMarker = false;
        server.Management()->SetScript(management);
    }
    if (row.box) UseBoxTaps(row.box);
    StartHost([&](nlohmann::json& settings) {
        if (row.managementDown) settings["managementServer"] = "https://127.0.0.1:1";
    });
    if (row.legalPagesUnversioned) AdvancedPlayerPrefs::SetString(AuthenticationController::TermsVersionKey, "1.0");
    ASSERT_TRUE(RunUntil([&] { return Logged(row.logged); })) << "never logged: " << row.logged << "\n" << All();
    // A while longer: nothing more happens on its own.
    RunUntil([] { return false; }, 100);
    EXPECT_FALSE(Logged("scene LobbyScene"));
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->loadingState() == AuthenticationController::LoadingState::Pause, row.pauses);
    EXPECT_EQ(Logged("login: paused"), row.pauses);
    const std::string answered = std::string("screen ") + (row.box ? row.box : "PopupMsgErrorBox") + ": tap ok";
    EXPECT_EQ(Logged(answered), row.box != nullptr) << All();
    // The box's closing pauses the login; a refused login pauses as the
    // refusal comes, under its screen.
    if (row.box && row.pauses && row.loginError == devgame::NONE) {
        EXPECT_LT(LineOf(answered), LineOf("login: paused")) << All();
    }
    // A mandatory update keeps its box.
    EXPECT_EQ(OpenPopups(), row.pauses ? 0u : 1u) << "no other box is left waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoginRoadFailureTest,
    ::testing::Values(FailureRow{"ManagementDown", 200, true, devgame::NONE, false, "box: error 2004", true,
                                 "PopupMsgErrorBox"},
                      FailureRow{"Maintenance", 301, false, devgame::NONE, false, "screen PopupMaintenance: tap ok",
                                 true, "PopupMaintenance"},
                      FailureRow{"MandatoryUpdate", 300, false, devgame::NONE, false,
                                 "screen PopupClientVersionUpdate: tap ok", false, "PopupClientVersionUpdate"},
                      FailureRow{"LoginRefused", 200, false, devgame::NOT_ALLOWED_USER, false,
                                 "box: login refused: 3000", true, "PopupUserBanned"},
                      FailureRow{"MasterDataStalls", 200, false, devgame::NONE, true, "box: the game restarts", true,
                                 nullptr},
                      FailureRow{"ContentRewardRefused", 200, false, devgame::NONE, false, "box: error 1999", true,
                                 "PopupMsgErrorBox", devgame::INTERNAL_SERVER_ERROR},
                      FailureRow{"LegalPagesUnversioned", 200, false, devgame::NONE, false, "box: error 3019", true,
                                 "PopupMsgErrorBox", devgame::NONE, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
