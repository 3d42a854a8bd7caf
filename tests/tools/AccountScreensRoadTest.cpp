// The account and start-up screens in the running client over the
// development server: the messenger link button whose link comes while the
// game is offline, the first-start agreement with its region and trackers,
// the maintenance window in the device's local time and the data download
// screen before the lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "session/BrisaNet.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/values/TextFormat.h"
#include "platform/native/YlemNativeStandIn.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "assets/text/Localization.h"
#include "sdk/login/LoginPopups.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "sdk/services/CrashReporter.h"
#include "settings/startup/PopupDataDownload.h"
#include "social/links/SnsLinkButton.h"
#include "support/DevGameServer.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/system/ServicePopups.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

class AccountScreensRoadTest : public MessengerRoadFixture {
};

// The player links the messenger in the lobby while the game connection is
// down: the button's wait holds the report until recovery has logged the
// game in again, then the friends reach the server, the success box names
// the network and its OK reaches the button's owner.
TEST_F(AccountScreensRoadTest, AMessengerLinkWhileTheGameIsOfflineReportsTheFriendsOnceItLogsInAgain) {
    YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
    YlemStandIn_SetFriends(30, 10);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 2000)) << All();
    // On a screen that outlives a scene, as the settings popup does.
    engine::GameObject* go = engine::GameObject::Create("ZinnetButton");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<social::ZinnetButton>();
    button->txtStatus = go->AddComponent<engine::Text>();
    button->RefreshStatus();
    EXPECT_EQ(button->txtStatus->text, "Link Zinnet");
    int results = 0;
    button->onResult = [&results] { ++results; };

    ASSERT_EQ(server->Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([] { return !BrisaNet::GetInstance()->IsConnected(); }, 2000, 0.002)) << All();
    ASSERT_TRUE(button->button->Click());
    auto* confirm = static_cast<PopupMsgBox*>(nullptr);
    ASSERT_TRUE(RunUntil([&] { return (confirm = Top<PopupMsgBox>()) != nullptr; }, 200, 0.002)) << All();
    ASSERT_TRUE(confirm->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002)) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged("social: reporting the linked network's friends"); })) << All();
    EXPECT_GT(button->WaitChecks(), 1) << "the first check found the game offline";
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().friendSyncs.empty(); })) << All();
    EXPECT_EQ(server->Game()->Stats().friendSyncs, std::vector<std::string>{"zinnet 30"});
    const std::string linked =
        FormatText(Localization::Inst().GetText(MS_FILE_TYPE::Popup_Friends, "SNS_Login").Text(),
                   Localization::Inst().GetText(MS_FILE_TYPE::Popup_Friends, "Zinnet").Text());
    PopupMsgBox* box = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        box = Top<PopupMsgBox>();
        return box != nullptr && box->messageText && box->messageText->text == linked;
    })) << All();
    EXPECT_EQ(button->txtStatus->text, "Unlink Zinnet");
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(social::ZinnetButton::InvalidTokenPrefKey, true));
    EXPECT_EQ(results, 0);
    ASSERT_TRUE(box->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return results == 1; }, 100)) << All();
    engine::Destroy(go);
}

struct AgreementRow {
    const char* country;
    const char* notice;
    bool gdpr;
};
void PrintTo(const AgreementRow& row, std::ostream* out) { *out << row.country; }

class AgreementRoadTest : public AccountScreensRoadTest, public ::testing::WithParamInterface<AgreementRow> {};

TEST_P(AgreementRoadTest, TheFirstStartAgreementFollowsTheCountrysRegion) {
    const AgreementRow& row = GetParam();
    SetDevice("en", row.country);
    StartHost();
    PopupUserAgreement* agreement = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        agreement = Top<PopupUserAgreement>();
        return agreement != nullptr && !agreement->IsReadingVersions() && agreement->noticeText &&
               !agreement->noticeText->text.empty();
    })) << All();
    EXPECT_EQ(agreement->CountryCode(), row.country);
    const std::string expected =
        Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, row.notice).Text();
    EXPECT_EQ(agreement->noticeText->text, expected);
    EXPECT_FALSE(AttributionWrapper::Inst().IsInitialized()) << "not before the agreement";
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_EQ(Configuration::GDPR(), row.gdpr);
    EXPECT_EQ(AttributionWrapper::Inst().IsInitialized(), !row.gdpr);
    EXPECT_EQ(CrashReporter::Inst().IsInitialized(), !row.gdpr);
}

INSTANTIATE_TEST_SUITE_P(Regions, AgreementRoadTest,
                         ::testing::Values(AgreementRow{"JP", "MSG_NoticeAgreeUserAgreement_1", false},
                                           AgreementRow{"DE", "MSG_NoticeAgreeUserAgreement_2", true}));

TEST_F(AccountScreensRoadTest, MaintenanceShowsItsWindowInLocalTime) {
    server.reset();
    serverOptions.state = 301;
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    platform::FixedDeviceInfo::Facts facts;
    facts.localOffsetSeconds = 9 * 3600;
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    UseBoxTaps("PopupMaintenance");
    StartHost();
    PopupMaintenance* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (box = Top<PopupMaintenance>()) != nullptr; })) << All();
    EXPECT_EQ(box->FromText(), "2026.01.01 09:00");
    EXPECT_EQ(box->ToText(), "2026.01.01 11:00");
    ASSERT_TRUE(RunUntil([&] { return Logged("login: paused"); })) << All();
    EXPECT_FALSE(Logged("scene LobbyScene"));
}

// A start whose data download is due (the download tutorial is done) on a
// data folder without the server's bundles: the download screen comes before
// the lobby, shows the size, takes the player's continue, downloads with a
// tip and its picture, and its close button goes on to the lobby.
TEST_F(AccountScreensRoadTest, ADueDownloadShowsItsScreenBeforeTheLobby) {
    server.reset();
    serverOptions.tutorialsDone = {20400};
    serverOptions.contentFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    server.emplace(serverOptions);
    ASSERT_TRUE(server->Start());
    tapsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/download.taps";
    StartHost();
    PopupDataDownloadWithTips* screen = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        screen = Top<PopupDataDownloadWithTips>();
        return screen != nullptr && screen->IsContinueEnabled();
    })) << All();
    EXPECT_FALSE(Logged("scene LobbyScene"));
    EXPECT_GT(screen->SizeTotal(), 0.0f);
    EXPECT_FALSE(screen->_sizeText->text.empty());
    EXPECT_TRUE(screen->_giftIconsAndTexts[0]->activeSelf()) << "the download's reward is not taken yet";
    ASSERT_TRUE(RunUntil([&] { return Logged("data download: done, 100%"); })) << All();
    EXPECT_TRUE(Logged("data download: tip 1/3 Tutorial_DownloadTip_1 with its picture")) << All();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_TRUE(Logged("screen PopupDataDownloadWithTips: tap Close")) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged("taps: " + tapsFile.string() + " done"); })) << All();
}

}  // namespace
}  // namespace tavor
