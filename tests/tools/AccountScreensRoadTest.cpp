// The account and start-up screens in the running client over the
// development server: the messenger link button whose link comes before the
// game login, the first-start agreement with its region and trackers, and
// the maintenance window in the device's local time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/values/TextFormat.h"
#include "platform/native/YlemNativeStandIn.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "assets/text/Localization.h"
#include "sdk/login/LoginPopups.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "sdk/services/CrashReporter.h"
#include "social/links/SnsLinkButton.h"
#include "support/DevGameServer.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/system/ServicePopups.h"

namespace tavor {
namespace {

class AccountScreensRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        DevServerRoadFixture::SetUp();
    }
    void TearDown() override {
        DevServerRoadFixture::TearDown();
        YlemStandIn_Reset();
    }
    static TapPlayer* Player() { return engine::Engine::Instance().FindObjectOfType<TapPlayer>(); }
};

TEST_F(AccountScreensRoadTest, AMessengerLinkBeforeTheGameLoginWaitsForTheLoginToReportTheFriends) {
    YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
    YlemStandIn_SetFriends(30, 10);
    StartHost();
    // The player holds at the agreement: the game login waits for it.
    ASSERT_TRUE(RunUntil([] { return Player() != nullptr; }, 200)) << All();
    Player()->SetEnabled(false);
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserAgreement>() != nullptr || Top<PopupSelectCountry>() != nullptr ||
                                     Top<PopupRestoreUserData>() != nullptr; },
                         2000))
        << All();
    // On a screen that outlives the login scene, as the settings popup does.
    engine::GameObject* go = engine::GameObject::Create("ZinnetButton");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<social::ZinnetButton>();
    button->txtStatus = go->AddComponent<engine::Text>();
    button->RefreshStatus();
    EXPECT_EQ(button->txtStatus->text, "Link Zinnet");
    button->Login();
    const double linkedAt = engine::Engine::Instance().time().time();
    ASSERT_TRUE(RunUntil([&] { return engine::Engine::Instance().time().time() >= linkedAt + 3.0; }, 200));
    EXPECT_FALSE(Logged("social: reporting the linked network's friends")) << "no report before the game login";
    Player()->SetEnabled(true);
    // The wait ends at the game login: the friends reach the server, then
    // the success box names the network and the button shows the link.
    ASSERT_TRUE(RunUntil([&] { return Logged("social: reporting the linked network's friends"); })) << All();
    EXPECT_GT(button->WaitChecks(), 3);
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
    // The player's OK closes the box and tells the button's owner.
    int results = 0;
    button->onResult = [&results] { ++results; };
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

}  // namespace
}  // namespace tavor
