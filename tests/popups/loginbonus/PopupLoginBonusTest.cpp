// The login bonus over the popup stack: the claim and its answer, the stamp
// one second later and the close button one second after that, the next
// stamp claimed while the popup stays open, and every failure's error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popups/loginbonus/LoginBonusFixture.h"

namespace tavor::test {
namespace {

using EState = LoginBonusStampView::EState;

// Adds nothing to its base; the tests reach the popup, the stack and the recorders through the
// fixture's own members.
class PopupLoginBonusTest : public LoginBonusFixture {};

// Follows one claim by simulated frames. With Progress at 2 the answer brings 3, and since the
// pack counts from zero, the new stamp is pack[2], the one before it is pack[1] and the next goal
// is pack[3].
TEST_F(PopupLoginBonusTest, AClaimSetsTheProgressStampsOneSecondLaterAndFreesTheCloseButtonOneSecondAfter) {
    context->Progress = 2;
    PopupLoginBonus* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->loadedPack(), nullptr) << "the skin was not placed";
    EXPECT_EQ(popup->loadedPack()->transform().parent(), popup->viewTrans.Get());
    ASSERT_EQ(Claims(), 1u);
    EXPECT_TRUE(server.Requests().back().blocking);
    EXPECT_FALSE(popup->CloseEnabled());
    EXPECT_FALSE(popup->closeButtonScale->enabled());
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 0);
    // The back key is swallowed while the claim runs.
    EXPECT_TRUE(popup->OnBackButtonClicked());
    // A frame later the popup must still be on top, which shows that the swallowed back key did
    // not merely delay the closing.
    Frame();
    EXPECT_EQ(Active<PopupLoginBonus>(), popup);

    // The reply carries the new progress and the seconds until the next stamp. 3600 is far beyond
    // the few seconds simulated here, so no second claim can fall due and Claims() must still be 1
    // at the end.
    Answer(Stamp(3, 3600));
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 1);
    EXPECT_TRUE(popup->bRewardSuccessed());
    EXPECT_TRUE(popup->RewardSucceeded());
    EXPECT_EQ(context->Progress, 3);
    EXPECT_EQ(MailboxRefreshes(), 1);
    // The timer flag is still down right after the answer and is up once the stamp shows, so it
    // marks the second delay and not the first.
    EXPECT_FALSE(popup->bRunningTimer());

    const auto& pack = popup->loadedPack()->pack();
    ASSERT_EQ(pack.size(), 7u);
    Frame(8);  // 0.9 s after the answer: nothing stamped yet
    EXPECT_FALSE(Shown(pack[2]->checkEffect));
    EXPECT_TRUE(sounds.played.empty());
    // Two more frames of 0.1 s reach 1.1 s after the answer, one frame beyond the delay, so the
    // check does not hang on rounding at exactly 1.0 s.
    Frame(2);
    EXPECT_TRUE(popup->bRunningTimer());
    EXPECT_TRUE(Shown(pack[2]->checkEffect));
    EXPECT_TRUE(Shown(pack[2]->footprintEffect));
    EXPECT_TRUE(Shown(pack[2]->footprint));
    EXPECT_FALSE(Shown(pack[2]->footprintBack));
    // The earlier stamp is only in its checked state, while pack[3] alone gets the marker for the
    // next reward; pack[4] proves that the marker does not spread to later days.
    EXPECT_EQ(pack[1]->State(), EState::Checked);
    EXPECT_TRUE(Shown(pack[3]->goOpenNextReward));
    EXPECT_TRUE(pack[3]->goOpenNextReward->GetComponent<engine::Animation>()->IsPlaying("OpenNext"));
    EXPECT_FALSE(Shown(pack[4]->goOpenNextReward));
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{
                                 {"SOUND_LOBBY.SFX_LoginBonus_Check01", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    // The stamp alone does not unlock closing; until the second delay ends, the button stays
    // disabled and the back key is still consumed.
    EXPECT_FALSE(popup->CloseEnabled());
    EXPECT_TRUE(popup->OnBackButtonClicked());

    ASSERT_TRUE(FramesUntil([&] { return popup->CloseEnabled(); }, 1.1));
    // After a success the first flag is set and the pending flag is down. A failed claim leaves
    // both set, so the pair tells the two endings apart.
    EXPECT_TRUE(popup->bRewardBonus());
    EXPECT_FALSE(popup->bPendingNextReward());
    EXPECT_TRUE(popup->closeButtonScale->enabled());
    Frame(5);  // past the stack's back-key guard
    // This time the key goes through the stack and not straight to the popup, and the result is
    // EXIT; a popup closed by its error box ends with FORCE.
    EXPECT_TRUE(stack->OnBackButtonClicked());
    ASSERT_TRUE(FramesUntil([&] { return Active<PopupLoginBonus>() == nullptr && closedWith.has_value(); }, 1.0));
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::EXIT);
    EXPECT_EQ(Claims(), 1u);
}

// Timeline after the first answer: stamp at 1 s, close button free at 2 s, next stamp due at 1 + 2
// = 3 s. The three waits below depend on that order.
TEST_F(PopupLoginBonusTest, TheNextStampDueWhileOpenIsClaimedByItself) {
    context->Progress = 0;
    PopupLoginBonus* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Claims(), 1u);
    // Due in 3 s (the context keeps 2 s of margin): the first claim's delays end first.
    Answer(Stamp(1, 1));
    ASSERT_TRUE(FramesUntil([&] { return popup->CloseEnabled(); }, 2.5));
    // Checked in the gap between 2 s and 3 s: freeing the button must not itself trigger the next
    // claim.
    EXPECT_EQ(Claims(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return Claims() == 2; }, 3.0)) << "the due stamp was not claimed";
    // The second claim locks the close button again, so each claim runs through the whole sequence
    // and not just the stamping.
    EXPECT_FALSE(popup->CloseEnabled());
    // A day until the next stamp keeps a third claim out of the 30 frames that end the test.
    Answer(Stamp(2, 86400));
    EXPECT_EQ(context->Progress, 2);
    EXPECT_EQ(MailboxRefreshes(), 2);
    ASSERT_TRUE(FramesUntil([&] { return popup->CloseEnabled(); }, 2.5));
    const auto& pack = popup->loadedPack()->pack();
    EXPECT_TRUE(Shown(pack[1]->checkEffect));
    EXPECT_EQ(pack[0]->State(), EState::Checked);
    EXPECT_TRUE(Shown(pack[2]->goOpenNextReward));
    // One sound for each stamp, so the first stamp is not replayed when the second lands.
    EXPECT_EQ(sounds.played.size(), 2u);
    Frame(30);
    EXPECT_EQ(Claims(), 2u);
}

TEST_F(PopupLoginBonusTest, WithoutConnectionNothingIsSentAndError9OverTheTutorialClosesThePopup) {
    connection.connected = false;
    PopupLoginBonus* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ErrorBox() != nullptr; }, 1.0));
    EXPECT_EQ(Claims(), 0u);
    EXPECT_TRUE(indicator.shows.empty());
    // No claim went out, so the indicator is neither shown nor hidden; an unmatched hide would be
    // counted here.
    EXPECT_EQ(indicator.hides, 0);
    PopupMsgErrorBox* box = ErrorBox();
    EXPECT_EQ(box->errorCode(), proto::NETWORK_ERROR);
    EXPECT_EQ(DepthOf(box), POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(stack->GetPopupHandle(box)->Dimmed);
    EXPECT_TRUE(popup->CloseEnabled());
    EXPECT_FALSE(popup->bRewardSuccessed());
    // Confirming the error box also closes the popup beneath it, with FORCE as its result.
    box->okButton->Click();
    ASSERT_TRUE(FramesUntil([&] { return Active<PopupLoginBonus>() == nullptr && closedWith.has_value(); }, 1.0));
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
}

// The socket stays connected here and only the login is missing, so this pins the second half of
// the condition for sending.
TEST_F(PopupLoginBonusTest, AnOpenSocketWithoutALoggedInUserSendsNothingEither) {
    connection.loggedIn = false;
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ErrorBox() != nullptr; }, 1.0));
    EXPECT_EQ(Claims(), 0u);
    EXPECT_EQ(ErrorBox()->errorCode(), proto::NETWORK_ERROR);
}

// The cases share one fixture, so claims are counted relative to the start of each case and the
// indicator checks avoid exact totals.
TEST_F(PopupLoginBonusTest, AFailedClaimShowsItsCodeFreesTheButtonsAndIsNotRepeatedWhileOpen) {
    struct Case {
        const char* name;
        FakeGameServer::Reply reply;
        proto::ErrorCode shown;
    };
    const std::vector<Case> cases = {
        {"refused", Stamp(0, 0, proto::INVALID_REQUEST_PARAMETER), proto::INVALID_REQUEST_PARAMETER},
        {"no answer", FakeGameServer::Reply::None(), proto::INVALID_RESPONSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the result of the previous case would still be there, and the wait for
        // closing and the FORCE check could pass on it.
        closedWith.reset();
        const std::size_t before = Claims();
        PopupLoginBonus* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(Claims(), before + 1);
        // The refused claim shows the server's own code, while a request that ends without a reply
        // is reported as INVALID_RESPONSE.
        Answer(c.reply);
        ASSERT_TRUE(FramesUntil([&] { return ErrorBox() != nullptr; }, 1.0));
        EXPECT_EQ(ErrorBox()->errorCode(), c.shown);
        EXPECT_EQ(DepthOf(ErrorBox()), POPUP_DEPTH::OVER_THE_TUTORIAL);
        EXPECT_TRUE(popup->CloseEnabled());
        EXPECT_TRUE(popup->bRewardBonus());
        // The pending flag stays up after a failure, yet the 30 frames below must bring no new
        // claim: the flag alone does not start one.
        EXPECT_TRUE(popup->bPendingNextReward());
        EXPECT_FALSE(popup->bRewardSuccessed());
        EXPECT_EQ(context->Progress, 0);
        EXPECT_EQ(MailboxRefreshes(), 0);
        EXPECT_GT(indicator.hides, 0);
        EXPECT_FALSE(indicator.IsShown());
        Frame(30);
        EXPECT_EQ(Claims(), before + 1);
        ErrorBox()->okButton->Click();
        ASSERT_TRUE(FramesUntil([&] { return Active<PopupLoginBonus>() == nullptr && closedWith.has_value(); }, 1.0));
        EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
    }
}

// The first answer makes the next stamp due after 3 s, so the second claim goes out unprompted;
// this time the server refuses it.
TEST_F(PopupLoginBonusTest, ARefusedClaimOfTheNextStampEndsTheClaimsWhileThePopupStaysOpen) {
    PopupLoginBonus* popup = Open();
    ASSERT_NE(popup, nullptr);
    Answer(Stamp(1, 1));
    ASSERT_TRUE(FramesUntil([&] { return Claims() == 2; }, 5.0));
    Answer(Stamp(0, 0, proto::EVENT_DAILY_LOGIN_BONUS_DAILY_LIMIT_EXCEEDED));
    ASSERT_TRUE(FramesUntil([&] { return ErrorBox() != nullptr; }, 1.0));
    EXPECT_EQ(ErrorBox()->errorCode(), proto::EVENT_DAILY_LOGIN_BONUS_DAILY_LIMIT_EXCEEDED);
    // The flag keeps the earlier success, and progress likewise stays at 1, since a refusal does
    // not roll back what was already granted.
    EXPECT_TRUE(popup->bRewardSuccessed()) << "the first claim succeeded";
    EXPECT_TRUE(popup->CloseEnabled());
    // The stamp stays due, but nothing more is asked while the popup is open.
    Frame(50);
    EXPECT_EQ(Claims(), 2u);
    EXPECT_EQ(context->Progress, 1);
}

// Each case breaks one thing the popup needs before it may claim, and all must end alike: an error
// box, a free close button, no pack and no request.
TEST_F(PopupLoginBonusTest, WithoutContextEventOrLoadableSkinError3ShowsAndTheCloseButtonIsFree) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no context", [this] { withContext = false; }},
        {"no event", [this] { context->EventId = kEventId + 1; }},
        {"not a login-bonus event",
         [this] {
             // The id stays kEventId, so what sets this case apart is the event type and not a
             // failed lookup.
             proto::EventInfo info;
             info.set_eventid(kEventId);
             info.set_eventtype("CollectStars");
             event = std::move(PuxEvent::Parse(info)).Value().event;
         }},
        {"skin not in its bundle", [this] { assets->Add("login.bonus", "login_bonus_normal", LoadedAsset{}); }},
        {"skin without its pack",
         [this] {
             // The asset loads, but the bare prototype carries no skin pack, so loading
             // successfully is not enough.
             assets->Add("login.bonus", "login_bonus_normal",
                         TemplateAsset(&engine().resources().CreateDetachedPrototype("bare")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases alter the context, the event or the assets, so each starts on a rebuilt
        // fixture. The calls stay balanced: the first TearDown matches the framework's SetUp, and
        // its final TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        c.arrange();
        PopupLoginBonus* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return ErrorBox() != nullptr; }, 1.0));
        EXPECT_EQ(ErrorBox()->errorCode(), proto::INVALID_RESPONSE);
        EXPECT_EQ(DepthOf(ErrorBox()), POPUP_DEPTH::OVER_THE_TUTORIAL);
        EXPECT_TRUE(popup->CloseEnabled());
        EXPECT_TRUE(popup->closeButtonScale->enabled());
        EXPECT_EQ(popup->loadedPack(), nullptr);
        EXPECT_EQ(Claims(), 0u);
        ErrorBox()->okButton->Click();
        ASSERT_TRUE(FramesUntil([&] { return Active<PopupLoginBonus>() == nullptr && closedWith.has_value(); }, 1.0));
        EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
    }
}

// The table of bundles decides: login_bonus_xmas is listed and is asked for under its own name,
// while login_bonus_gold is not, so the request is for login_bonus_normal in login.bonus.
TEST_F(PopupLoginBonusTest, AListedSkinOfTheEventComesFromItsBundleAnUnlistedOneFallsBackToTheDefault) {
    engine().resources().AddText(PopupManager::DownloadablePopupAssetBundleTableFilename,
                                 R"({"login_bonus_normal": "login.bonus", "login_bonus_xmas": "login.bonus.xmas"})");
    // A new stack reads the table when it wakes.
    engine().DestroyImmediate(&stack->gameObject());
    // The old pointer died with its object, so the member must be replaced before the fixture uses
    // the stack again.
    stack = PopupManager::Inst();
    Frame();
    engine::GameObject& xmas = engine().resources().CreateDetachedPrototype("login_bonus_xmas");
    BuildSkin(xmas, LoginBonusSkinPack::ESkinType::Christmas);
    assets->Add("login.bonus.xmas", "login_bonus_xmas", TemplateAsset(&xmas));

    struct Case {
        std::string eventSkin;
        std::string bundle;
        std::string asset;
        std::string sound;
    };
    const std::vector<Case> cases = {
        {"login_bonus_xmas", "login.bonus.xmas", "login_bonus_xmas", "SOUND_LOBBY.SFX_LoginBonus_Check02"},
        {"login_bonus_gold", "login.bonus", "login_bonus_normal", "SOUND_LOBBY.SFX_LoginBonus_Check01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventSkin);
        MakeEvent(7, 7, c.eventSkin);
        context->Progress = 0;
        sounds.played.clear();
        // The request list grows across cases, so its size before opening is the index of the
        // first request this popup makes.
        const std::size_t asked = assets->Requests().size();
        PopupLoginBonus* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(assets->Requests().size(), asked);
        EXPECT_EQ(assets->Requests()[asked].bundleName, c.bundle);
        EXPECT_EQ(assets->Requests()[asked].assetName, c.asset);
        EXPECT_EQ(assets->Requests()[asked].kind, AssetKind::Template);
        ASSERT_NE(popup->loadedPack(), nullptr);
        Answer(Stamp(1, 3600));
        ASSERT_TRUE(FramesUntil([&] { return popup->CloseEnabled(); }, 2.5));
        // The sound follows the skin that was really loaded: Check02 for the Christmas pack,
        // Check01 for the default that stands in for gold.
        EXPECT_EQ(sounds.Keys(), std::vector<std::string>{c.sound});
        stack->ForceClose<PopupLoginBonus>();
        ASSERT_TRUE(FramesUntil([&] { return Active<PopupLoginBonus>() == nullptr; }, 1.0));
        Frame(3);
    }
}

// The claim is still unanswered when the popup is forced shut, so its reply arrives with no popup
// left to handle it.
TEST_F(PopupLoginBonusTest, AnAnswerAfterThePopupClosedChangesNothing) {
    PopupLoginBonus* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Claims(), 1u);
    stack->ForceClose<PopupLoginBonus>();
    Frame(3);
    ASSERT_EQ(Active<PopupLoginBonus>(), nullptr);
    Answer(Stamp(1, 100));
    // Three seconds is longer than both delays of a successful claim, so a late stamp or unlock
    // would have had time to run.
    Frame(30);
    EXPECT_EQ(context->Progress, 0);
    EXPECT_EQ(MailboxRefreshes(), 0);
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    // One show and one hide over the whole test: the indicator is not left up after the popup is
    // gone, and the late answer does not hide it a second time.
    EXPECT_EQ(indicator.hides, 1);
}

}  // namespace
}  // namespace tavor::test
