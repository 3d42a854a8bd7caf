/*
 * Drives the login screen by its public calls and button clicks, and checks the popups, callbacks,
 * sounds and analytics steps that follow. SetUp builds a new screen on the engine and popup stack
 * of the base fixture. A typical test asks the screen for a popup, lets frames pass until it is
 * open, closes it by a button, a result or force, lets frames pass again and then reads what the
 * callback collected. Device facts, texts and the singleton services are process-wide, so they are
 * set before the screen is made and taken down afterwards.
 */
#include "support/SdkNativeStandIn.h"
#include "sdk/login/UIAuthentication.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/root/Global.h"
#include "app/root/GlobalTemplates.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/MsgBoxFixture.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/login/PopupSelectCountry.h"

namespace tavor {
namespace {

// Counts how often its object was switched on and off after it woke.
class ActivationCounter final : public engine::Component {
public:
    // The counters also see the OnEnable that comes with being added to an active object, so a
    // test sets them back to zero before it measures.
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class UIAuthenticationTest : public test::MsgBoxFixture {
protected:
    void SetUp() override {
        // The base goes first because the engine and the popup stack used below come from it.
        // TearDown mirrors this and calls the base last.
        MsgBoxFixture::SetUp();
        native = test::SdkNativeStandIn::Install();
        SocialHalvern::ResetForTests();
        UlmeterWrapper::ResetForTests();
        WebLink::ResetForTests();
        // A Korean device is in place before the text service and the screen are made. The
        // agreement test later expects this country, KR, as the preselected one.
        SetDevice("ko", "KR");
        SoundPanel::RegisterTemplate(engine().resources(), 1);
        RegisterGlobalTemplates(engine().resources());
        RegisterLoginPopupTemplates(engine().resources());
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        // The names are the buttons the popup is built with. The tests click both: "ok" to link
        // and "cancel" to back out.
        RegisterPopup<PopupLinkHalvern>({"ok", "cancel"});
        test::AddBuiltInMessages("Scene_Login", {{"TapToStart", "Tap to start"}, {"Loading", "Loading"}});
        test::AddBuiltInMessages("Base_Error", {{"ErrorCode_CodeFormat", "Code {0}"}});
        Localization::Inst();  // the text service, as the host makes it at start
        // The language test depends on this list: it expects the Japanese row to be marked and
        // taps the Korean one.
        Global::Inst().Languages().SetSupportedCountryList({"KR", "JP", "US"});
        screen = CreateLoginScreen(nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the screen
        // without checking it again.
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        Global::Destroy();
        Global::SetServices({});
        platform::SetDeviceInfo(nullptr);
        WebLink::ResetForTests();
        UlmeterWrapper::ResetForTests();
        SocialHalvern::ResetForTests();
        test::SdkNativeStandIn::Uninstall();
        MsgBoxFixture::TearDown();
    }

    std::shared_ptr<test::SdkNativeStandIn> native;
    // Replaces the whole device description, so a test may call it again. That has to happen
    // before the popup that reads the device is opened.
    static void SetDevice(const std::string& language, const std::string& country) {
        platform::FixedDeviceInfo::Facts facts;
        facts.locale = platform::DeviceLocale{language, country, language};
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    }
    template <class T>
    T* OpenOne() {
        // Opening takes frames, so the popup is looked up after three of them. The check is not
        // fatal, because a function that returns a value cannot use ASSERT, so callers test the
        // returned pointer themselves before using it.
        Frame(3);
        T* popup = Active<T>();
        EXPECT_NE(popup, nullptr) << PopupNameOf<T>() << " is not open";
        return popup;
    }
    template <class T>
    void CloseWith(POPUP_RESULT_ID result) {
        // Closes with the given result directly, without pressing a button. What the button's own
        // click does, such as checks before an OK, is skipped, so a test of that has to click
        // instead.
        stack->Close<T>(result);
        Frame(3);
    }
    bool Played(const std::string& key) const {
        // True once the clip has been played at any time in this test, so a test that waits for a
        // sound first checks that the key is absent.
        return SoundManager::Inst()->soundPanel()->lastPlayedTime().contains(key);
    }

    UIAuthentication* screen = nullptr;
};

TEST_F(UIAuthenticationTest, SplashStatesFollowTheTable) {
    struct Row {
        UIAuthentication::ESplashState state;
        const char* label;
        bool dots;
        bool buttons;
    };
    // The last row casts 7, a value outside the three named states, and expects the same as None:
    // no label, no dots and no buttons. The dots and the buttons are never shown together.
    const Row rows[] = {
        {UIAuthentication::ESplashState::TapToStart, "TapToStart", false, true},
        {UIAuthentication::ESplashState::Loading, "Loading", true, false},
        {UIAuthentication::ESplashState::None, "", false, false},
        {static_cast<UIAuthentication::ESplashState>(7), "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        screen->UpdateSplashState(row.state);
        EXPECT_EQ(screen->txtSplashState->label, row.label);
        EXPECT_EQ(screen->dotObj->activeSelf(), row.dots);
        EXPECT_EQ(screen->btnTapToStart->gameObject().activeSelf(), row.buttons);
        EXPECT_EQ(screen->btnCustomerSupport->gameObject().activeSelf(), row.buttons);
    }
    // The loop compares the label's key. This step goes one further and checks that the key is
    // turned into the text registered for it in SetUp.
    screen->UpdateSplashState(UIAuthentication::ESplashState::TapToStart);
    EXPECT_EQ(screen->txtSplashState->text->text, "Tap to start");
}

TEST_F(UIAuthenticationTest, TapToStartTwiceLeavesTheButtonsAlone) {
    screen->UpdateSplashState(UIAuthentication::ESplashState::TapToStart);
    // Added after the first update, when the button is already active, so adding it counts as an
    // enable. The reset below removes that one.
    auto* counter = screen->btnTapToStart->gameObject().AddComponent<ActivationCounter>();
    counter->enables = 0;
    screen->UpdateSplashState(UIAuthentication::ESplashState::TapToStart);
    EXPECT_TRUE(screen->btnTapToStart->gameObject().activeSelf());
    // The sum is compared because switching the button off and on again would leave it active and
    // pass the check above, yet count two.
    EXPECT_EQ(counter->enables + counter->disables, 0);
    screen->UpdateSplashState(UIAuthentication::ESplashState::Loading);
    EXPECT_EQ(counter->disables, 1);
}

TEST_F(UIAuthenticationTest, MusicStartsAfterATenthOfASecondAndButtonsClick) {
    const std::string music = AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_LOGIN::BGM);
    // One frame of 0.05 s is half of the expected delay, so the music must still be silent. Three
    // more bring the time to 0.2 s, well past it.
    engine().RunFrames(1, 0.05);
    EXPECT_FALSE(Played(music));
    engine().RunFrames(3, 0.05);
    ASSERT_TRUE(Played(music));
    // Checks the recorded start time and not just that the clip has played. The tiny allowance
    // absorbs rounding from adding up frame times.
    EXPECT_GE(SoundManager::Inst()->soundPanel()->lastPlayedTime().at(music), UIAuthentication::MusicDelaySeconds - 1e-9);

    const std::string click = AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::Click_1);
    // Shows that the click sound has not been heard yet, so the check after the tap can be
    // credited to the tap.
    EXPECT_FALSE(Played(click));
    screen->UpdateSplashState(UIAuthentication::ESplashState::TapToStart);
    ASSERT_TRUE(screen->btnTapToStart->Click());  // no controller: the sound only
    EXPECT_TRUE(Played(click));

    std::vector<std::string> opened;
    WebLink::Services web;
    web.openWebView = [&](const std::string& url) { opened.push_back(url); };
    WebLink::SetServices(std::move(web));
    // The four addresses are given by position. The button is expected to use the second one, the
    // contact address, with the help page's path and query appended.
    WebLink::SetSupportUrls({"https://support.test", "https://support.test/contact", "", ""});
    ASSERT_TRUE(screen->btnCustomerSupport->Click());
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 matches at the very start or not at all, so this is a
    // starts-with test. What follows in the query is left open.
    EXPECT_EQ(opened[0].rfind("https://support.test/contact/faq/index?userNo=0&", 0), 0u) << opened[0];
}

TEST_F(UIAuthenticationTest, ShowAppInfoShowsTheVersionAndTheAccountId) {
    // The screen already exists at this point, so the new version appears only if ShowAppInfo
    // reads it when called.
    engine().application().SetVersion("2.3.4");
    screen->ShowAppInfo();
    EXPECT_EQ(screen->txtAppVersion->text, "Ver:2.3.4");
    EXPECT_EQ(screen->txtBaasId->text, SocialHalvern::Inst().GetUserInfo().BaaSUserId);
}

// The new-player screen: CANCEL is a new player, OK a platform account
// (linked through the link popup), and a forced close delivers nothing.
TEST_F(UIAuthenticationTest, NewPlayerScreenDeliversOnlyCancelAndOk) {
    struct Row {
        const char* name;
        // Three outcomes in one value: false for a new player, true for a linked account, and
        // empty when the callback must not run.
        std::optional<bool> delivered;
    };
    for (const Row& row : {Row{"new player", false}, Row{"linked", true}, Row{"forced", std::nullopt}}) {
        SCOPED_TRACE(row.name);
        // The steps pile up across the rows, so a VEXA_LINK step from the linked row would
        // otherwise still be the last one in the forced row.
        native->analytics.Clear();
        std::vector<bool> got;
        screen->PopupSelectGamePlay([&](bool linked) { got.push_back(linked); });
        auto* popup = OpenOne<PopupRestoreUserData>();
        ASSERT_NE(popup, nullptr);
        // An empty optional equals neither false nor true, so the forced row passes both
        // comparisons and reaches the last branch.
        if (row.delivered == false) {
            ASSERT_TRUE(popup->cancelButton->Click());
        } else if (row.delivered == true) {
            ASSERT_TRUE(popup->continueButton->Click());
            // Continue does not deliver anything yet. It opens the link popup, and true arrives
            // after that one is confirmed as well.
            auto* link = OpenOne<PopupLinkHalvern>();
            ASSERT_NE(link, nullptr);
            ASSERT_TRUE(link->okButton->Click());
        } else {
            stack->ForceClose<PopupRestoreUserData>();
        }
        Frame(3);
        EXPECT_EQ(Active<PopupRestoreUserData>(), nullptr);
        // Tests whether an answer is expected at all, not what it is: the new-player row holds
        // false and still takes this branch.
        if (row.delivered) {
            EXPECT_EQ(got, std::vector<bool>{*row.delivered});
        } else {
            EXPECT_TRUE(got.empty());
        }
        // The list may be empty, in which case there is no last step to read, so emptiness is
        // tested before back is called.
        const auto steps = native->analytics.Steps();
        const bool vexa = !steps.empty() && steps.back() == "step VEXA_LINK";
        EXPECT_EQ(vexa, row.delivered == true);
    }
}

TEST_F(UIAuthenticationTest, TheLinkPopupClosedWithoutOkKeepsTheNewPlayerScreen) {
    int calls = 0;
    screen->PopupSelectGamePlay([&](bool) { ++calls; });
    auto* popup = OpenOne<PopupRestoreUserData>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->continueButton->Click());
    auto* link = OpenOne<PopupLinkHalvern>();
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->cancelButton->Click());
    Frame(3);
    // The pointer is compared with the first one, so the same popup has to be still open. A screen
    // that was closed and opened anew would be a different result for the player's place in it.
    EXPECT_EQ(Active<PopupRestoreUserData>(), popup);
    EXPECT_EQ(calls, 0);
}

// A second opening force-closes the first, whose callback is dropped for
// the new one.
TEST_F(UIAuthenticationTest, ASecondNewPlayerScreenReplacesTheFirst) {
    std::vector<int> got;
    screen->PopupSelectGamePlay([&](bool) { got.push_back(1); });
    ASSERT_NE(OpenOne<PopupRestoreUserData>(), nullptr);
    screen->PopupSelectGamePlay([&](bool) { got.push_back(2); });
    auto* second = OpenOne<PopupRestoreUserData>();
    ASSERT_NE(second, nullptr);
    // One handle left on the stack shows that the first popup is really gone and not merely
    // covered by the second.
    EXPECT_EQ(stack->Handles().size(), 1u);
    ASSERT_TRUE(second->cancelButton->Click());
    Frame(3);
    // The first callback would have added a 1. Its absence covers both moments when it could run:
    // the forced close and the click on the second popup.
    EXPECT_EQ(got, std::vector<int>{2});
}

TEST_F(UIAuthenticationTest, LanguageListDeliversTheTappedRow) {
    // A device language the game has: marked.
    SetDevice("ja", "JP");
    std::vector<std::string> got;
    screen->PopupSelectLanguage([&](const std::string& code) { got.push_back(code); });
    auto* list = OpenOne<PopupSelectCountry>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> marked;
    for (const auto& entry : list->Entries()) {
        if (entry->selected()) marked.push_back(entry->code);
    }
    // Comparing the whole list shows that one row is marked and no other, with language and
    // country joined as "ja-JP".
    EXPECT_EQ(marked, std::vector<std::string>{"ja-JP"});
    // No exit button is offered, so the player has to pick a row.
    EXPECT_FALSE(list->exitButton->gameObject().activeSelf());
    EXPECT_FALSE(stack->Handles().back()->Dimmed);
    // Taps a row other than the marked one, so the delivered code must come from the tap and not
    // from the preselection.
    ASSERT_TRUE(list->RowButton("ko-KR")->Click());
    Frame(3);
    EXPECT_EQ(got, std::vector<std::string>{"ko-KR"});

    // A forced close is no choice.
    got.clear();
    screen->PopupSelectLanguage([&](const std::string& code) { got.push_back(code); });
    list = OpenOne<PopupSelectCountry>();
    ASSERT_NE(list, nullptr);
    stack->ForceClose<PopupSelectCountry>();
    Frame(3);
    EXPECT_TRUE(got.empty());
}

TEST_F(UIAuthenticationTest, AgreementOpensWithTheDeviceCountryAndOnlyOkCallsBack) {
    int calls = 0;
    screen->ConfirmUserAgreement([&] { ++calls; });
    auto* agreement = OpenOne<PopupUserAgreement>();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(native->analytics.Steps(), std::vector<std::string>{"step AGREEMENT_COUNTRY_SELECT"});
    EXPECT_EQ(agreement->CountryCode(), "KR");
    EXPECT_TRUE(agreement->selectCountryButton->interactable) << "no linked account: the country may change";
    EXPECT_TRUE(stack->Handles().back()->Dimmed);
    // Closing without OK ends this opening for good. The counter is shared with the second opening
    // below, so its final value of 1 also rules out a late call from this one.
    CloseWith<PopupUserAgreement>(POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(calls, 0);

    screen->ConfirmUserAgreement([&] { ++calls; });
    ASSERT_NE(OpenOne<PopupUserAgreement>(), nullptr);
    CloseWith<PopupUserAgreement>(POPUP_RESULT_ID::OK);
    EXPECT_EQ(calls, 1);
}

// Without a controller nothing can read the legal pages: the agreement is
// not stored, an error box shows and the screen stays for another try.
TEST_F(UIAuthenticationTest, AgreeingWithoutTheManagementServerStoresNothing) {
    int calls = 0;
    screen->ConfirmUserAgreement([&] { ++calls; });
    auto* agreement = OpenOne<PopupUserAgreement>();
    ASSERT_NE(agreement, nullptr);
    // Clicks the button instead of closing with OK as the test before does, since the check of the
    // legal pages belongs to the click.
    ASSERT_TRUE(agreement->okButton->Click());
    Frame(3);
    EXPECT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_NE(Active<PopupUserAgreement>(), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
}

TEST_F(UIAuthenticationTest, AgreementUpdatedDropsTheAgreementThenAsksAgain) {
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "general");
    int completed = 0;
    screen->PopupUserAgreementUpdated([&] { ++completed; });
    // Checked before any frame has run: the stored agreement goes at once and not when the notice
    // is closed. Leaving during the notice therefore still means the player is asked again.
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    auto* box = OpenOne<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    // Either form will do, a box without an exit button or one whose button is hidden.
    ASSERT_TRUE(box->exitButton == nullptr || !box->exitButton->gameObject().activeSelf());
    // Any close of the notice leads to the agreement.
    CloseWith<PopupMsgBox>(POPUP_RESULT_ID::EXIT);
    ASSERT_NE(OpenOne<PopupUserAgreement>(), nullptr);
    // Closing the notice is not the completion. The callback waits until the agreement that
    // follows is closed with OK.
    EXPECT_EQ(completed, 0);
    CloseWith<PopupUserAgreement>(POPUP_RESULT_ID::OK);
    EXPECT_EQ(completed, 1);
}

TEST_F(UIAuthenticationTest, LinkSuccessNamesWhatTheSwitchFoundAndCallsBackOnOk) {
    test::AddBuiltInMessages("Popup_Login", {{"MSG_UseDataOnHalvern", "data used"},
                                             {"MSG_UseDataOnHalvernButNoData", "no data"}});
    for (bool found : {true, false}) {
        int calls = 0;
        screen->PopupSuccessLinkHalvernAccount(found, [&] { ++calls; });
        auto* box = OpenOne<PopupMsgBox>();
        ASSERT_NE(box, nullptr);
        // Neither text contains the other, so finding one proves that the right message was
        // chosen. A search is used because the box may put more around it.
        EXPECT_NE(box->messageText->text.find(found ? "data used" : "no data"), std::string::npos)
            << box->messageText->text;
        ASSERT_TRUE(box->okButton->Click());
        Frame(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(UIAuthenticationTest, DeactivatedAccountShowsItsCode) {
    screen->PopupDeactivatedHalvernAccount();
    auto* popup = OpenOne<PopupDeactivatedHalvernAccount>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ShownCode(), PopupDeactivatedHalvernAccount::DefaultCode);
    CloseWith<PopupDeactivatedHalvernAccount>(POPUP_RESULT_ID::OK);

    // The screen's own call takes no code, so the popup is opened through the stack with an error
    // in its arguments. Closing the first one beforehand makes sure the popup found next is the
    // new one.
    PopupMsgBox::Args args;
    args.Error = Error(ErrorCode::VRK_INVALID_VEXA_USER);
    stack->Open<PopupDeactivatedHalvernAccount>(args);
    popup = OpenOne<PopupDeactivatedHalvernAccount>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ShownCode(), static_cast<int>(ErrorCode::VRK_INVALID_VEXA_USER));
    // The code is filled into the registered pattern "Code {0}", which gives "Code 9015".
    EXPECT_EQ(popup->codeText->text, "Code 9015");
}

// The two boxes the sequence does not use: OK answers, any other close not.
TEST_F(UIAuthenticationTest, LoginErrorAndExitGameAnswerOnlyOk) {
    int quits = 0;
    // The hook counts the quit request, so the test can press Quit and go on.
    hooks.push_back(PopupHooks::applicationQuit.Install([&] { ++quits; }));
    screen->PopupExitGame("Bye", "Quit now?", "Quit");
    auto* box = OpenOne<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->messageText->text.find("Quit now?"), std::string::npos) << box->messageText->text;
    // Cancel must not quit, and the same box is then opened again for the OK half. The counter
    // runs on, so 1 at the end means exactly one quit over both.
    CloseWith<PopupMsgBox>(POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(quits, 0);
    screen->PopupExitGame("Bye", "Quit now?", "Quit");
    box = OpenOne<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->okButton->Click());
    Frame(3);
    EXPECT_EQ(quits, 1);

    int calls = 0;
    screen->PopupLoginError(ErrorCode::NETWORK_ERROR, [&] { ++calls; });
    auto* error = OpenOne<PopupMsgErrorBox>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), ErrorCode::NETWORK_ERROR);
    ASSERT_TRUE(error->okButton->Click());
    Frame(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(UIAuthenticationTest, DimmedAndLogoFade) {
    // The group is added here with a known alpha of 0, so the fade has a visible starting point.
    auto* dim = screen->objDimmed->AddComponent<engine::CanvasGroup>();
    dim->alpha = 0.0f;
    screen->ShowDimmed(true);
    EXPECT_TRUE(screen->objDimmed->activeSelf());
    // Twelve frames of 0.05 s make 0.6 s, enough for the fade to finish.
    engine().RunFrames(12, 0.05);
    EXPECT_FLOAT_EQ(dim->alpha, 1.0f);

    screen->ShowDimmed(false);
    EXPECT_FALSE(screen->objDimmed->activeSelf()) << "hidden at once, not after the fade";

    auto* logo = screen->objLogo->AddComponent<engine::CanvasGroup>();
    logo->alpha = 0.0f;
    screen->ShowLogo();
    EXPECT_TRUE(screen->objLogo->activeSelf());
    // After 0.25 s the logo must be between hidden and fully shown, which proves a gradual fade
    // and not a jump. Seven more frames bring the total to 0.6 s, when it must be complete.
    engine().RunFrames(5, 0.05);
    EXPECT_GT(logo->alpha, 0.0f);
    EXPECT_LT(logo->alpha, 1.0f);
    engine().RunFrames(7, 0.05);
    EXPECT_FLOAT_EQ(logo->alpha, 1.0f);
}

}  // namespace
}  // namespace tavor
