/*
 * Tests the account link button from the tap to what follows the popup. A tap on the unlinked
 * button opens the link popup; when that closes, the control reads its result, refreshes its looks
 * and tells its listener. A result of Linked also brings a thank-you message and, for a child, the
 * removal of social links. The tests play the popup's part by setting the result and closing it,
 * and answer the friend deletions by hand. The clock is fixed, so the ages stay the same.
 */
#include "sdk/halvern/HalvernButton.h"

#include <gtest/gtest.h>

#include "assets/sound/SoundManager.h"
#include "platform/WallClock.h"
#include "sdk/halvern/SnsLinks.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/kestra/KestraTestSupport.h"
#include "ui/popup/MsgBoxFixture.h"

namespace tavor {
namespace {

using test::MsgBoxFixture;

// The social layer's links: which are logged in, and the deletions to
// answer by hand.
class RecordingSnsLinks : public ISnsLinks {
public:
    std::map<SnsType, bool> loggedIn;
    std::vector<std::string> calls;
    std::map<SnsType, std::function<void(ErrorCode)>> pending;

    // Indexing the map adds a missing type as false, so a link that a test never mentions counts
    // as logged out.
    bool IsLoggedIn(SnsType type) override { return loggedIn[type]; }
    void Logout(SnsType type) override {
        calls.push_back("logout " + Name(type));
        loggedIn[type] = false;
    }
    // Keeps the callback without calling it, so a test can look at the state between the request
    // and its answer and can choose success or failure.
    void DeleteSnsFriends(SnsType type, std::function<void(ErrorCode)> onResult) override {
        calls.push_back("delete " + Name(type));
        pending[type] = std::move(onResult);
    }
    static std::string Name(SnsType type) { return type == SnsType::ZINNET ? "zinnet" : "facebook"; }
};

class HalvernButtonTest : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        sdk.Install();
        sdk.native->SetAnswering(true);
        SocialHalvern::ResetForTests();
        using namespace std::chrono;
        // 03:00 UTC with an offset of nine hours is noon on 10 May 2024, well away from a change
        // of date.
        platform::SetWallClock(
            std::make_shared<platform::ManualWallClock>(sys_days(year(2024) / 5 / 10) + hours(3), 9 * 3600));
        SoundPanel::RegisterTemplate(engine().resources(), 1);
        // Gives the thank-you label a known text that a test can look for in the message box.
        test::AddBuiltInMessages("Popup_Login", {{HalvernButton::kLinkSuccessLabel, "Your data is saved"}});
        Register<PopupMsgBox>();
        RegisterPopup<PopupLinkHalvern>();
        links = std::make_shared<RecordingSnsLinks>();
        SetSnsLinks(links);
    }
    void TearDown() override {
        SetSnsLinks(nullptr);
        SocialHalvern::ResetForTests();
        platform::SetWallClock(nullptr);
        sdk.Remove();
        MsgBoxFixture::TearDown();
    }

    // A control with both looks and both buttons (unless told otherwise).
    HalvernButton* MakeControl(bool withLooks = true, bool withButtons = true) {
        engine::GameObject* go = engine::GameObject::Create("HalvernButton");
        // The object stays inactive until its fields are set, so the control finds its looks and
        // buttons when it wakes. Adding the component to an active object would wake it with the
        // fields still empty.
        go->SetActive(false);
        auto* control = go->AddComponent<HalvernButton>();
        if (withLooks) {
            control->objUnlinked = engine::GameObject::Create("Unlinked", &go->transform());
            control->objLinked = engine::GameObject::Create("Linked", &go->transform());
        }
        if (withButtons) {
            control->btnUnlinkedHalvern =
                engine::GameObject::Create("BtnUnlinked", &go->transform())->AddComponent<engine::Button>();
            control->btnLinkedHalvern =
                engine::GameObject::Create("BtnLinked", &go->transform())->AddComponent<engine::Button>();
        }
        go->SetActive(true);
        Frame();
        return control;
    }
    // Can be called again on a signed-in user with link set, which links the account without the
    // button taking part.
    void SignIn(bool link) {
        auto& facade = SocialHalvern::Inst();
        facade.InitLogin({});
        ASSERT_TRUE(engine().RunUntil([&] { return facade.Initialized(); }, 20));
        if (!link) return;
        std::optional<ErrorCode> result;
        facade.LinkHalvernAccount([&](ErrorCode e) { result = e; });
        ASSERT_TRUE(engine().RunUntil([&] { return result.has_value(); }, 20));
        ASSERT_EQ(*result, ErrorCode::NONE);
    }
    // Looks as (unlinked, linked, unlinked button, linked button) shown.
    static std::vector<bool> Looks(const HalvernButton& c) {
        return {c.objUnlinked->activeSelf(), c.objLinked->activeSelf(), c.btnUnlinkedHalvern->gameObject().activeSelf(),
                c.btnLinkedHalvern->gameObject().activeSelf()};
    }
    // Taps the unlinked button, then closes the link popup with `result`
    // (linking the account first for Linked, as the popup's flow does).
    void TapAndClose(HalvernButton& control, EHalvernLoginResult result) {
        ASSERT_TRUE(control.btnUnlinkedHalvern->Click());
        Frame();
        PopupLinkHalvern* popup = Active<PopupLinkHalvern>();
        ASSERT_NE(popup, nullptr);
        // The popup must show the message type that was set on the control before the tap.
        EXPECT_EQ(popup->MessageType(), control.targetMessageType);
        if (result == EHalvernLoginResult::Linked) {
            std::optional<ErrorCode> linked;
            SocialHalvern::Inst().LinkHalvernAccount([&](ErrorCode e) { linked = e; });
            ASSERT_TRUE(engine().RunUntil([&] { return linked.has_value(); }, 20));
        }
        // The result is written before closing because the control picks it up when the popup
        // closes; set later, it would be missed.
        popup->HalvernLoginResult = result;
        stack->Close<PopupLinkHalvern>();
        Frame(2);
    }

    kestra::KestraStandInScope sdk;
    std::shared_ptr<RecordingSnsLinks> links;
};

TEST_F(HalvernButtonTest, LooksFollowTheLinkOnWakeEnableAndLanguageChange) {
    SignIn(false);
    HalvernButton* control = MakeControl();
    EXPECT_EQ(Looks(*control), (std::vector<bool>{true, false, true, false}));
    // Linked behind the control's back: a language change refreshes it.
    SignIn(true);
    // The looks are not polled. They stay out of date after a link made elsewhere until something
    // triggers a refresh.
    EXPECT_EQ(Looks(*control), (std::vector<bool>{true, false, true, false}));
    Localization::Inst().SetLanguage(MS_LANG_TYPE::French);
    EXPECT_EQ(Looks(*control), (std::vector<bool>{false, true, false, true}));

    // Both buttons are switched, including the one that is hidden at the moment, so a later change
    // of looks does not bring back an active button.
    control->SetInteractable(false);
    EXPECT_FALSE(control->btnLinkedHalvern->interactable);
    EXPECT_FALSE(control->btnUnlinkedHalvern->interactable);
}

TEST_F(HalvernButtonTest, TheLinkedButtonOpensNothing) {
    SignIn(true);
    HalvernButton* control = MakeControl();
    control->btnLinkedHalvern->gameObject().SetActive(true);
    // The click itself is accepted, so the empty popup stack shows that the button has no action,
    // not that the tap was lost.
    EXPECT_TRUE(control->btnLinkedHalvern->Click());
    Frame(2);
    EXPECT_TRUE(stack->Handles().empty());
}

TEST_F(HalvernButtonTest, WithoutLooksTheButtonsStillOpenThePopup) {
    // Without the look objects the control skips the switching of its buttons too, so the unlinked
    // button stays visible and usable for a linked account.
    SignIn(true);
    HalvernButton* control = MakeControl(false, true);
    // Nothing was hidden for the linked account.
    EXPECT_TRUE(control->btnUnlinkedHalvern->gameObject().activeSelf());
    ASSERT_TRUE(control->btnUnlinkedHalvern->Click());
    Frame();
    EXPECT_NE(Active<PopupLinkHalvern>(), nullptr);
}

TEST_F(HalvernButtonTest, OutcomesOtherThanLinkedShowNoThanksButRefreshAndTell) {
    SignIn(false);
    for (EHalvernLoginResult result : {EHalvernLoginResult::None, EHalvernLoginResult::Switched}) {
        SCOPED_TRACE(static_cast<int>(result));
        HalvernButton* control = MakeControl();
        std::vector<EHalvernLoginResult> told;
        control->onHalvernResult = [&](EHalvernLoginResult r) { told.push_back(r); };
        control->SetPopupLinkMessageType(PopupLinkHalvern::EMessageType::SaveDataProtection);
        // One link is logged in, so the empty call list below proves that these results start no
        // removal, not just that there was nothing to remove.
        links->loggedIn[SnsType::FACEBOOK] = true;
        TapAndClose(*control, result);
        EXPECT_EQ(told, std::vector<EHalvernLoginResult>{result});
        EXPECT_EQ(Active<PopupMsgBox>(), nullptr);
        EXPECT_TRUE(links->calls.empty());
        EXPECT_EQ(Looks(*control), (std::vector<bool>{true, false, true, false}));
    }
}

TEST_F(HalvernButtonTest, AChildsLinkThanksAndRemovesOnlyTheLoggedInLinks) {
    // Set before signing in, so that the later link picks up the child's birth date.
    sdk.native->platformAccount->birthdayYear = 2015;  // 9 years old
    SignIn(false);
    HalvernButton* control = MakeControl();
    std::vector<EHalvernLoginResult> told;
    control->onHalvernResult = [&](EHalvernLoginResult r) { told.push_back(r); };
    links->loggedIn[SnsType::FACEBOOK] = true;
    TapAndClose(*control, EHalvernLoginResult::Linked);

    EXPECT_EQ(told, std::vector<EHalvernLoginResult>{EHalvernLoginResult::Linked});
    EXPECT_EQ(Looks(*control), (std::vector<bool>{false, true, false, true}));
    PopupMsgBox* thanks = Active<PopupMsgBox>();
    ASSERT_NE(thanks, nullptr);
    EXPECT_NE(thanks->messageText->text.find("Your data is saved"), std::string::npos);
    EXPECT_TRUE(SoundManager::Inst()->soundPanel()->lastPlayedTime().contains(
        AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::Click_1)));

    // Logged out only once the friends are deleted.
    EXPECT_EQ(links->calls, std::vector<std::string>{"delete facebook"});
    links->pending[SnsType::FACEBOOK](ErrorCode::NONE);
    EXPECT_EQ(links->calls, (std::vector<std::string>{"delete facebook", "logout facebook"}));
}

TEST_F(HalvernButtonTest, AFailedDeletionKeepsThatLink) {
    sdk.native->platformAccount->birthdayYear = 2015;
    SignIn(false);
    HalvernButton* control = MakeControl();
    links->loggedIn[SnsType::ZINNET] = true;
    links->loggedIn[SnsType::FACEBOOK] = true;
    TapAndClose(*control, EHalvernLoginResult::Linked);
    // Both deletions are requested at once, without waiting for the first answer.
    ASSERT_EQ(links->calls, (std::vector<std::string>{"delete zinnet", "delete facebook"}));
    // Each answer counts only for its own link: the failed one stays logged in, so it can still be
    // removed later, and the other is logged out as usual.
    links->pending[SnsType::ZINNET](ErrorCode::NETWORK_ERROR);
    links->pending[SnsType::FACEBOOK](ErrorCode::NONE);
    EXPECT_EQ(links->calls, (std::vector<std::string>{"delete zinnet", "delete facebook", "logout facebook"}));
    EXPECT_TRUE(links->loggedIn[SnsType::ZINNET]);
}

TEST_F(HalvernButtonTest, AnAdultsLinkKeepsTheSocialLinks) {
    SignIn(false);  // the stand-in's account was born in 2000
    HalvernButton* control = MakeControl();
    links->loggedIn[SnsType::FACEBOOK] = true;
    TapAndClose(*control, EHalvernLoginResult::Linked);
    // The thanks depend only on the link, while the removal also depends on age, so an adult gets
    // the first without the second.
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
    EXPECT_TRUE(links->calls.empty());
}

}  // namespace
}  // namespace tavor
