/*
 * Runs the buttons that link and unlink a social account, with fake accounts and a simulated
 * clock. Linking goes from a tap through a confirmation to the account login, then waits for the
 * game login and reports the friends; success ends in a message box, while a failed report logs
 * the account out again. Unlinking deletes the friends on the server and logs out. The services
 * and the attribution wrapper are shared by all buttons, so the fixture installs them before each
 * test and clears them afterwards.
 */
#include "social/links/SnsLinkButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/analytics/AttributionClient.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "ui/popup/MsgBoxFixture.h"

namespace tavor::social {
namespace {

// An account whose login and logout answer at once with the scripted code.
class FakeAccount final : public ISocialAccount {
public:
    bool loggedIn = false;
    ErrorCode loginCode = ErrorCode::NONE;
    int logouts = 0;
    bool IsLoggedIn() override { return loggedIn; }
    void Login(std::function<void(ErrorCode)> callback) override {
        // The state changes before the callback runs, so code inside the callback already sees the
        // account as logged in.
        if (loginCode == ErrorCode::NONE) loggedIn = true;
        callback(loginCode);
    }
    void Logout(std::function<void(ErrorCode)> callback) override {
        ++logouts;
        loggedIn = false;
        // A logout may be asked for without a callback; Login expects one.
        if (callback) callback(ErrorCode::NONE);
    }
};

class SnsLinkButtonTest : public test::MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        test::AddBuiltInMessages("Popup_Friends", {{"SNS_Login", "Linked with {0}"},
                                                   {"SNS_Logout", "Unlinked from {0}"},
                                                   {"Zinnet", "Zinnet"},
                                                   {"Facebook", "Facebook"},
                                                   {"ZinnetLogin", "Link Zinnet"},
                                                   {"ZinnetLogout", "Unlink Zinnet"},
                                                   {"FacebookLogin", "Link Facebook"},
                                                   {"FacebookLogout", "Unlink Facebook"}});
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        // The wrapper is a single shared instance. Resetting it first keeps events and the client
        // of an earlier test out of this one, and the recording client is set before Init.
        AttributionWrapper::ResetForTests();
        attribution = std::make_shared<platform::RecordingAttributionClient>();
        AttributionWrapper::Inst().SetClient(attribution);
        AttributionWrapper::Inst().Init();
        SnsLinkButton::Services s;
        s.zinnet = zinnet;
        s.facebook = facebook;
        // With loginAt at 0 the game counts as logged in from the start; a later time makes the
        // button wait.
        s.gameLoggedIn = [this] { return engine().time().time() >= loginAt; };
        s.syncSnsFriends = [this](SnsType type, std::function<void(const Error&, std::int32_t)> done) {
            syncs.push_back({type, engine().time().time()});
            // Keeps the callback and returns, so a test can act while the report is running and
            // answer it by hand through heldSync.
            if (holdSync) {
                heldSync = std::move(done);
                return;
            }
            done(Error(syncError), 3);
        };
        s.deleteSnsFriends = [this](SnsType type, std::function<void(const Error&)> done) {
            deletes.push_back(type);
            done(Error(ErrorCode::NONE));
        };
        s.friendLinkCondition = [this] { ++linkConditions; };
        SnsLinkButton::SetServices(std::move(s));
    }
    void TearDown() override {
        // The installed callbacks capture this fixture, so they are removed before it goes away.
        SnsLinkButton::SetServices({});
        AttributionWrapper::ResetForTests();
        MsgBoxFixture::TearDown();
    }
    template <class T>
    T* MakeButton() {
        engine::GameObject* go = engine::GameObject::Create("SnsButton");
        // The object stays inactive while its parts and fields are put in place, so the button
        // finds them set when it is activated below. The engine button is added before the social
        // one, which must have it by the time TapAndConfirm clicks it.
        go->SetActive(false);
        go->AddComponent<engine::Button>();
        auto* b = go->AddComponent<T>();
        b->objLoggedIn = engine::GameObject::Create("In", &go->transform());
        b->objLoggedOut = engine::GameObject::Create("Out", &go->transform());
        b->txtStatus = go->AddComponent<engine::Text>();
        b->onResult = [this] { ++results; };
        go->SetActive(true);
        Frame();
        return b;
    }
    // Taps the button and OKs the confirmation.
    void TapAndConfirm(SnsLinkButton& b) {
        // A failed assertion leaves only this helper and the calling test goes on. The frame after
        // each click gives the popup time to open or close.
        ASSERT_TRUE(b.button->Click());
        Frame();
        auto* box = Active<PopupMsgBox>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->okButton->Click());
        Frame();
    }

    struct Sync {
        SnsType type;
        double at;
    };
    std::shared_ptr<FakeAccount> zinnet = std::make_shared<FakeAccount>();
    std::shared_ptr<FakeAccount> facebook = std::make_shared<FakeAccount>();
    std::shared_ptr<platform::RecordingAttributionClient> attribution;
    double loginAt = 0;
    ErrorCode syncError = ErrorCode::NONE;
    bool holdSync = false;
    std::function<void(const Error&, std::int32_t)> heldSync;
    std::vector<Sync> syncs;
    std::vector<SnsType> deletes;
    int linkConditions = 0;
    int results = 0;
};

TEST_F(SnsLinkButtonTest, LinkWaitsForTheGameLoginThenReportsTheFriends) {
    auto* b = MakeButton<ZinnetButton>();
    EXPECT_EQ(b->txtStatus->text, "Link Zinnet");
    // Leftovers of an earlier invalid token, set so that the test can see a successful link clear
    // them.
    AdvancedPlayerPrefs::SetBool(ZinnetButton::InvalidTokenPrefKey, true);
    AdvancedPlayerPrefs::SetInt(SnsLinkButton::RetryTokenCountKey, 2);
    // A frame is 0.1 s, and one passes between the tap and the OK, so this is when the account
    // login happens. The game login follows 3 s later, in time for the fourth check.
    const double linkedAt = engine().time().time() + 0.1;
    loginAt = linkedAt + 3.0;
    TapAndConfirm(*b);
    ASSERT_TRUE(engine().RunUntil([&] { return !syncs.empty(); }, 80, 0.1));
    EXPECT_EQ(b->WaitChecks(), 4);  // at once, then after 1, 2 and 3 s
    EXPECT_GE(syncs[0].at, loginAt);
    EXPECT_LT(syncs[0].at, loginAt + 0.5);
    EXPECT_EQ(syncs[0].type, SnsType::ZINNET);
    // The defaults are the opposite of what is expected, so a key that was merely missing would
    // fail here: both values must have been written.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(ZinnetButton::InvalidTokenPrefKey, true));
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt(SnsLinkButton::RetryTokenCountKey, -1), 0);
    ASSERT_EQ(attribution->Events().size(), 1u);
    EXPECT_EQ(attribution->Events()[0].token, AttributionWrapper::ZinnetLinkEventToken);
    Frame();
    auto* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->text, "Linked with Zinnet");
    EXPECT_EQ(b->txtStatus->text, "Unlink Zinnet");
    EXPECT_TRUE(b->objLoggedIn->activeSelf());
    EXPECT_EQ(linkConditions, 1);
}

TEST_F(SnsLinkButtonTest, AGameLoginThatNeverComesEndsTheWaitSilently) {
    auto* b = MakeButton<FacebookButton>();
    loginAt = 1e9;
    TapAndConfirm(*b);
    // Long enough for the wait to use up its checks. Giving up is quiet: no report, no event and
    // no box, but the account itself is not logged out.
    Frame(300);  // 30 s
    EXPECT_EQ(b->WaitChecks(), SnsLinkButton::kMaxWaitChecks);
    EXPECT_TRUE(syncs.empty());
    EXPECT_TRUE(attribution->Events().empty());
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);
    EXPECT_TRUE(facebook->loggedIn) << "the adapter stays linked";
    // The text follows the account's login state, not whether the friends were ever reported.
    b->RefreshStatus();
    EXPECT_EQ(b->txtStatus->text, "Unlink Facebook");
}

TEST_F(SnsLinkButtonTest, AFailedReportLogsOutAndTheButtonShowsIt) {
    auto* b = MakeButton<ZinnetButton>();
    holdSync = true;
    TapAndConfirm(*b);
    Frame(3);
    ASSERT_TRUE(heldSync);
    // The button is shown again while the report runs: the SDK is linked.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_EQ(b->txtStatus->text, "Unlink Zinnet");
    // The report fails after the button was hidden and shown again. The callback must still work
    // then, and must refresh a text that had already changed to "Unlink Zinnet".
    heldSync(Error(ErrorCode::NETWORK_ERROR), 0);
    Frame(3);
    EXPECT_EQ(zinnet->logouts, 1);
    EXPECT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_EQ(b->txtStatus->text, "Link Zinnet") << "the button follows the forced logout";
    EXPECT_TRUE(b->objLoggedOut->activeSelf());
    EXPECT_FALSE(b->objLoggedIn->activeSelf());
}

TEST_F(SnsLinkButtonTest, TheSuccessBoxCallsTheOwnerOnlyForAResult) {
    auto* b = MakeButton<FacebookButton>();
    b->ShowPopupSuccess("done");
    Frame();
    // Closing with NONE does not count as a result, so the owner is not called. The forced close
    // below does count and raises the counter to 1.
    stack->Close<PopupMsgBox>(POPUP_RESULT_ID::NONE);
    Frame(2);
    EXPECT_EQ(results, 0);
    b->ShowPopupSuccess("done");
    Frame();
    stack->ForceClose<PopupMsgBox>();
    Frame(2);
    EXPECT_EQ(results, 1);
}

TEST_F(SnsLinkButtonTest, ClicksAreSoundOnlyWhileNotInteractable) {
    auto* b = MakeButton<ZinnetButton>();
    b->SetInteractable(false);
    // Called directly, so the check has to be made in the handler itself and not only by the
    // engine's button.
    b->OnClickLogin();
    Frame();
    EXPECT_TRUE(stack->Handles().empty());
}

TEST_F(SnsLinkButtonTest, UnlinkForgetsTheFriendsThenLogsOut) {
    // Set before the button is made, so the tap starts an unlink and not a link.
    facebook->loggedIn = true;
    auto* b = MakeButton<FacebookButton>();
    TapAndConfirm(*b);
    Frame(2);
    EXPECT_EQ(deletes, std::vector<SnsType>{SnsType::FACEBOOK});
    EXPECT_FALSE(facebook->loggedIn);
    auto* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->text, "Unlinked from Facebook");
    EXPECT_EQ(b->txtStatus->text, "Link Facebook");
    ASSERT_EQ(attribution->Events().size(), 1u);
    // Unlinking sends one event as well, with the same Facebook token that is named for linking.
    EXPECT_EQ(attribution->Events()[0].token, AttributionWrapper::FBLinkEventToken);
}

}  // namespace
}  // namespace tavor::social
