// The settings hub in the running client, over the development server: the
// lobby's side menu opens it with the grouped platform id and the settings
// location, the back key closes it; the options switch the text language
// (the server is told, the texts follow); the sharing page stops the usage
// data; a nickname the server refuses shows the error box and keeps the
// entry, one it takes reaches the hub; the deletion runs its three
// confirmations, deactivates the account, keeps the privacy choices and
// quits.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "EffectPlays.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/text/Localization.h"
#include "characters/badges/BadgePopups.h"
#include "engine/Engine.h"
#include "sdk/halvern/SocialHalvern.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "sdk/services/AchievementManager.h"
#include "settings/hub/PopupCreateNickname.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingAbout.h"
#include "settings/hub/PopupSettingChangeBadge.h"
#include "settings/hub/PopupSettingOption.h"
#include "settings/review/PopupAppReview.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

// Runs the settings pages inside a started client with a development server behind it. A test
// calls OpenHub once, then alternates Tap or BackKey with WaitTop, so that each page is on top
// before its buttons are used. The helpers return null or raise a fatal failure instead of going
// on, and the tests check for both after each step. Popup pointers are kept across steps, so
// comparing them later shows that the same page came back rather than a new one.
class SettingsRoadTest : public DevServerRoadFixture {
protected:
    // The condition never holds, so RunUntil uses up its whole frame budget and serves as a plain
    // wait. The division is cut to a whole number, and the two extra frames make up for that: a
    // guard of 0.52 s at 0.05 s a frame would give 10 + 2 = 12 frames.
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    // Only injects the key and returns; the caller then waits with WaitTop or RunUntil for the
    // popup to go.
    void BackKey() {
        Guard();
        engine::Engine::Instance().input().InjectBackKey();
    }
    // Taps a button of the top popup once the stack lets the player.
    void Tap(engine::Button* button) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap Tap in ASSERT_NO_FATAL_FAILURE or ask HasFatalFailure afterwards. A null button
        // fails before any frames are spent on the guard.
        ASSERT_NE(button, nullptr);
        Guard();
        ASSERT_TRUE(button->Click()) << All();
    }
    // Gives up after 400 frames and then returns null, so the result needs a check before use.
    template <class T>
    T* WaitTop() {
        RunUntil([] { return Top<T>() != nullptr; }, 400);
        return Top<T>();
    }
    // Starts the host itself, so whatever the server script must hold has to be set before this
    // call. It returns null when the lobby menu or its setting button is missing, or when the hub
    // does not come up. The click's own result is not looked at, because a click without effect
    // ends in the same null.
    PopupSetting* OpenHub() {
        StartHost();
        ReachTheLobbyAsThePlayer();
        auto* menu = engine::FindObjectOfType<LobbyMenu>();
        if (menu == nullptr || !menu->setting) return nullptr;
        Guard();
        menu->setting->Click();
        return WaitTop<PopupSetting>();
    }
    // The hub's badge tapped: the badge page once it is on top.
    PopupSettingChangeBadge* OpenBadgePage(PopupSetting& hub) {
        Tap(hub.btnBadgeIcon.Get());
        // After a failed tap the page cannot come, so null is returned at once instead of waiting
        // out the 400 frames.
        return HasFatalFailure() ? nullptr : WaitTop<PopupSettingChangeBadge>();
    }
    // Used once the host has started, when MyInfo is a GlobalMyInfo. It returns the live object,
    // so values read through it follow the server's answers.
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
};

TEST_F(SettingsRoadTest, TheSideMenuOpensTheHubAndTheOptionsSwitchTheLanguage) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    EXPECT_EQ(Me().Location().Value(), proto::SETTING);
    EXPECT_EQ(hub->txtNickname->text, Me().nickname.Value());
    const std::string id = SocialHalvern::Inst().GetUserInfo().BaaSUserId;
    // Without an id the search in the hub's text would prove nothing.
    ASSERT_FALSE(id.empty());
    EXPECT_NE(hub->txtBassUserId->text.find(PopupSetting::GroupedUserId(id)), std::string::npos) << hub->txtBassUserId->text;
    EXPECT_NE(hub->txtVersion->text.find(engine::Engine::Instance().application().version()), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnOption.Get()));
    auto* options = WaitTop<PopupSettingOption>();
    ASSERT_NE(options, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(options->btnLanguage.Get()));
    auto* list = WaitTop<PopupSelectCountry>();
    ASSERT_NE(list, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(list->RowButton("ja-JP")));
    // The wait on the counter comes first: the language reaches the server some frames after the
    // tap, and at() on the next line throws while the player has no entry.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().languageChanges == 1; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().languages.at(Me().UserNo()), "ja-JP");
    EXPECT_EQ(Localization::Inst().GetText(MS_FILE_TYPE::Popup_Setting, "Settings_Nickname").Text(), "ニックネーム");
    // No back key was sent, so the country list has closed itself after the choice.
    ASSERT_EQ(WaitTop<PopupSettingOption>(), options);

    BackKey();
    ASSERT_EQ(WaitTop<PopupSetting>(), hub) << All();
    BackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();
    EXPECT_NE(Me().Location().Value(), proto::SETTING);
}

// A page button of the hub clicks once, as every other button does: the
// common click, not a key the sound table lacks.
TEST_F(SettingsRoadTest, AHubPageButtonPlaysTheCommonClick) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    // Lets the sounds of opening the hub be counted before the starting value is read.
    Guard();
    const int before = EffectPlays("Click_1");
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnOption.Get()));
    ASSERT_NE(WaitTop<PopupSettingOption>(), nullptr) << All();
    ASSERT_TRUE(RunUntil([&] { return EffectPlays("Click_1") > before; }, 200)) << All();
    // Twenty more frames give a second play time to show up. Starting from 3, one click must end
    // at 4; stopping as soon as the count rose could miss a 5.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(EffectPlays("Click_1"), before + 1);
}

// The store's achievement screen: a signed-out player is asked to sign in
// first; a refusal opens nothing, an accepted sign-in loads the player's
// achievements and opens the screen.
TEST_F(SettingsRoadTest, TheHubsAchievementButtonSignsInBeforeTheScreen) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    platform::RecordingGameServices* store = AchievementManager::Inst().Recording();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(hub->btnGooglePlayService->gameObject().activeSelf());
    // The sign-out makes the next tap ask for a sign-in, whatever state the start of the client
    // left.
    store->SignOut();
    store->SetSignInAnswer(false);
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnGooglePlayService.Get()));
    EXPECT_EQ(store->ScreensShown(), 0);
    store->SetSignInAnswer(true);
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnGooglePlayService.Get()));
    EXPECT_EQ(store->ScreensShown(), 1);
    // Only the last three calls are compared, which leaves out what was recorded before the
    // accepted tap. The order is fixed too: Show comes before Load. The subtraction needs at least
    // three recorded calls.
    const std::vector<std::string> tail(store->Calls().end() - 3, store->Calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SignIn interactive", "Show", "Load"}));
    EXPECT_EQ(Top<PopupSetting>(), hub);
}

// Compares the page with the player's own data instead of fixed values, so it holds with or
// without badges. The page shows neither objEmpty nor objBadge until it is filled, hence the wait
// for one of them.
TEST_F(SettingsRoadTest, TheHubsBadgeOpensTheBadgePageWithThePlayersBadgesAndTheBackKeyReturns) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    auto* page = OpenBadgePage(*hub);
    ASSERT_NE(page, nullptr) << All();
    ASSERT_TRUE(RunUntil([&] { return page->objEmpty->activeSelf() || page->objBadge->activeSelf(); }, 100));
    EXPECT_EQ(page->objEmpty->activeSelf(), !Me().badge.IsEquippedAnyBadge());
    EXPECT_EQ(page->listController->Sorted().size(), Me().badge.List().size());
    BackKey();
    ASSERT_EQ(WaitTop<PopupSetting>(), hub) << All();
}

// New players hold the server's sample badges.
class SettingsBadgeRoadTest : public SettingsRoadTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that anything built there from serverOptions already sees
        // it.
        serverOptions.newPlayerBadges = true;
        SettingsRoadTest::SetUp();
    }
};

// The list's first row, by the name a tap script uses: the highest order
// first. Its detail puts the badge on; the server keeps it and the page's
// header shows it.
TEST_F(SettingsBadgeRoadTest, ABadgeTappedInTheListIsPutOnAndTheServerKeepsIt) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    auto* page = OpenBadgePage(*hub);
    ASSERT_NE(page, nullptr) << All();
    ASSERT_TRUE(RunUntil([&] { return page->listController->Sorted().size() == 3; }, 100)) << All();
    // Holding badges is not wearing one: the list has three entries while the header is still the
    // empty one.
    EXPECT_TRUE(page->objEmpty->activeSelf());
    engine::Transform* cell = page->listController->scroller->transform().Find("Row0/Cell0/BadgeIcon");
    ASSERT_NE(cell, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(cell->gameObject().GetComponent<engine::Button>()));
    auto* detail = WaitTop<PopupBadgeDetailWrapper>();
    ASSERT_NE(detail, nullptr) << All();
    // The detail can be on top before its equip button is usable; activeInHierarchy also requires
    // the button's parents to be active.
    ASSERT_TRUE(RunUntil([&] { return detail->badgeDetailInfo->btnEquip->gameObject().activeInHierarchy(); }, 100));
    ASSERT_NO_FATAL_FAILURE(Tap(detail->badgeDetailInfo->btnEquip));

    // Putting the badge on closes the detail by itself, since no back key is sent here.
    ASSERT_EQ(WaitTop<PopupSettingChangeBadge>(), page) << All();
    const auto worn = server->Game()->WornBadges();
    ASSERT_TRUE(worn.contains(Me().UserNo()));
    EXPECT_EQ(worn.at(Me().UserNo()), proto::BADGE_TYPE_EVENT_STAGE_1);
    EXPECT_EQ(server->Game()->Stats().badgesWorn, (std::vector<std::int32_t>{proto::BADGE_TYPE_EVENT_STAGE_1}));
    ASSERT_TRUE(RunUntil([&] { return page->objBadge->activeSelf(); }, 100)) << All();
    EXPECT_FALSE(page->objEmpty->activeSelf());
    EXPECT_TRUE(page->objPlatinum->activeSelf());
    EXPECT_FALSE(page->objGold->activeSelf());
    BackKey();
    ASSERT_EQ(WaitTop<PopupSetting>(), hub) << All();
}

// A reserved review prompt whose week has passed shows when the lobby starts;
// the player's no, then no again, records the answer and the lobby goes on.
TEST_F(SettingsRoadTest, AReservedReviewPromptShowsInTheLobbyAndItsAnswerEndsTheWait) {
    StartHost();
    // The preferences are written between the host's start and the lobby's, because the prompt is
    // decided when the lobby starts. The date lies far more than a week back.
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, false);
    AdvancedPlayerPrefs::SetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "2020-01-01T00:00:00Z");
    ASSERT_TRUE(ReachTheLobby()) << All();
    auto* prompt = WaitTop<PopupAppReview>();
    ASSERT_NE(prompt, nullptr) << All();
    EXPECT_TRUE(Me().waitForAppReview.Value());
    EXPECT_EQ(prompt->txtMessage->text.find("AppReview_Aos_Main_Desc"), std::string::npos) << "the text, not its label";
    ASSERT_NO_FATAL_FAILURE(Tap(prompt->btnCancel.Get()));
    // The first no keeps the same popup and moves it to its Feedback phase; only the second one
    // closes it and ends the wait.
    EXPECT_EQ(prompt->Phase(), PopupAppReview::EReviewPhase::Feedback);
    ASSERT_NO_FATAL_FAILURE(Tap(prompt->btnCancel.Get()));
    EXPECT_TRUE(RunUntil([] { return !Me().waitForAppReview.Value(); }, 200)) << All();
    EXPECT_EQ(Top<PopupAppReview>(), nullptr);
    // The default is false, so this passes only if the answer was really stored.
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_DONE, false));
    EXPECT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
}

// The banned term sits in the middle of a longer name, so the refusal does not depend on an exact
// match. The server's counters tell the two outcomes apart: one refusal, then one change.
TEST_F(SettingsRoadTest, ARefusedNicknameKeepsTheEntryAndAnAcceptedOneReachesTheHub) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnNickname.Get()));
    auto* entry = WaitTop<PopupCreateNickname>();
    ASSERT_NE(entry, nullptr) << All();
    entry->idInput->Type(std::string("a ") + test::DevGameServer::kBannedNicknameTerm + " name");
    ASSERT_NO_FATAL_FAILURE(Tap(entry->okButton.Get()));
    ASSERT_NE(WaitTop<PopupMsgErrorBox>(), nullptr) << All();
    EXPECT_EQ(server->Game()->Stats().nicknamesRefused, 1);
    BackKey();
    ASSERT_EQ(WaitTop<PopupCreateNickname>(), entry) << All();

    // The name checked below is exactly "Rin", so Type has to replace the refused text, not add to
    // it.
    entry->idInput->Type("Rin");
    ASSERT_NO_FATAL_FAILURE(Tap(entry->okButton.Get()));
    ASSERT_NE(WaitTop<PopupMsgBox>(), nullptr) << All();
    EXPECT_EQ(server->Game()->Stats().nicknameChanges, 1);
    EXPECT_EQ(Me().nickname.Value(), "Rin");
    BackKey();
    ASSERT_EQ(WaitTop<PopupSetting>(), hub) << All();
    EXPECT_EQ(hub->txtNickname->text, "Rin");
}

// Each OK only opens the next confirmation, and the server's deactivation count stays 0 until the
// third. OptOut is checked before and after the deletion, which shows that the choice outlives the
// removal of the other data.
TEST_F(SettingsRoadTest, SharingStopsAndTheDeletionDeactivatesKeepsThePrivacyChoiceAndQuits) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnAbout.Get()));
    auto* about = WaitTop<PopupSettingAbout>();
    ASSERT_NE(about, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(about->btnSharingUsageData.Get()));
    auto* sharing = WaitTop<PopupSettingSharingData>();
    ASSERT_NE(sharing, nullptr) << All();
    // The tap on btnSharingOn leaves OptOut true: this button stops the sharing, whatever its name
    // suggests.
    ASSERT_NO_FATAL_FAILURE(Tap(sharing->btnSharingOn.Get()));
    EXPECT_TRUE(Configuration::OptOut());
    BackKey();
    ASSERT_EQ(WaitTop<PopupSettingAbout>(), about) << All();

    ASSERT_NO_FATAL_FAILURE(Tap(about->btnDeleteUserData.Get()));
    auto* first = WaitTop<PopupSettingDeleteUserData>();
    ASSERT_NE(first, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(first->okButton.Get()));
    auto* warning = WaitTop<PopupSettingDeleteUserDataWarning>();
    ASSERT_NE(warning, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(warning->okButton.Get()));
    auto* confirm = WaitTop<PopupConfirmDeleteUserData>();
    ASSERT_NE(confirm, nullptr) << All();
    EXPECT_EQ(server->Game()->Stats().deactivations, 0);
    // Read before the last OK, so the comparison does not depend on what the deletion leaves of
    // the account's data.
    const std::string baasUserId = SocialHalvern::Inst().GetUserInfo().BaaSUserId;
    ASSERT_NO_FATAL_FAILURE(Tap(confirm->okButton.Get()));
    ASSERT_NE(WaitTop<PopupMsgBox>(), nullptr) << All();
    EXPECT_EQ(server->Game()->Stats().deactivations, 1);
    EXPECT_EQ(server->Game()->Stats().lastDeactivatedBaasUserId, baasUserId);
    EXPECT_TRUE(Configuration::OptOut());
    EXPECT_TRUE(Logged("settings: user data deleted")) << All();
    // Any close of the quit message ends the app: here the back key.
    BackKey();
    ASSERT_TRUE(RunUntil([] { return engine::Engine::Instance().application().HasQuit(); }, 200)) << All();
}

// The scripted error touches the account request but not the login, as OpenHub still reaches the
// hub with it in place. The script is set first because OpenHub starts the client.
TEST_F(SettingsRoadTest, ARefusedDeactivationShowsTheErrorBoxAndDeletesNothing) {
    test::DevGameServerScript script;
    script.accountError = test::devgame::INVALID_PARAMETER;
    server->Game()->SetScript(script);
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(hub->btnAbout.Get()));
    auto* about = WaitTop<PopupSettingAbout>();
    ASSERT_NE(about, nullptr) << All();
    ASSERT_NO_FATAL_FAILURE(Tap(about->btnDeleteUserData.Get()));
    ASSERT_NO_FATAL_FAILURE(Tap(WaitTop<PopupSettingDeleteUserData>()->okButton.Get()));
    ASSERT_NO_FATAL_FAILURE(Tap(WaitTop<PopupSettingDeleteUserDataWarning>()->okButton.Get()));
    ASSERT_NO_FATAL_FAILURE(Tap(WaitTop<PopupConfirmDeleteUserData>()->okButton.Get()));
    ASSERT_NE(WaitTop<PopupMsgErrorBox>(), nullptr) << All();
    EXPECT_FALSE(Logged("settings: user data deleted"));
    BackKey();
    // Closing the error box leads straight to the about page, so none of the three confirmations
    // is left open.
    ASSERT_EQ(WaitTop<PopupSettingAbout>(), about) << All();
    EXPECT_FALSE(engine::Engine::Instance().application().HasQuit());
    // The stored agreement is still there, which shows that the local data was not cleared ahead
    // of the server's answer.
    EXPECT_TRUE(AdvancedPlayerPrefs::HasKey(PrefKeys::UserAgreement));
}

}  // namespace
}  // namespace tavor
