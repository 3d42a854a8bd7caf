// The league treasure box as the player sees it: the gauge and key text,
// the cool-down ticking to its end, the price groups, the diamond reset,
// the opening and the key trails of the last match.
#include "versus/league/PuxmTreasureBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Shop.pb.h"
#include "app/play/GameState.h"
#include "versus/league/TreasureBoxFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// With no animation played yet the result is an empty string, so a failed comparison shows up as a
// test failure and `back()` is not called on an empty list.
std::string LastState(const engine::Animator& animator) {
    return animator.calls().empty() ? std::string() : animator.calls().back().name;
}

class PuxmTreasureBoxTest : public TreasureBoxFixture {
protected:
    // The end is counted from the clock at the moment of this call, and a negative `leftMs` puts
    // it in the past. The keys are full, 5 of 5, so only the cool-down can keep the box closed.
    // With `offer`, the state carries two resets a day at 50 diamonds, or 30 on sale; `used` equal
    // to 2 means sold out.
    proto::LeagueBoxRewardTimeRes1_2 Cooling(std::int64_t leftMs, bool offer, std::int32_t used = 0) {
        auto state = State(Now() + leftMs, 5, 5);
        if (offer) {
            auto* data = state.mutable_boxinitcooltimedata1_2();
            data->set_todayinitcout(2);
            data->set_currentinitcount(used);
            data->set_originalcost(50);
            data->set_salecost(30);
        }
        return state;
    }
};

TEST_F(PuxmTreasureBoxTest, BeforeAnyStateTheBoxShowsNoKeysAndStaysClosed) {
    Frames(2);
    box->SetTreasureBoxProperty();
    EXPECT_EQ(TextOf(box->textKeyCount), "<color=#fff837>0</color>/0");
    // The key maximum is still zero here, so the gauge has to be empty without a division by that
    // zero.
    EXPECT_EQ(box->imgBoxGauge->fillAmount(), 0.0f);
    EXPECT_FALSE(box->btnOpenBox->Click());
    EXPECT_FALSE(Shown(box->objGuageRoot));
    EXPECT_FALSE(Shown(box->objOpenState));
    EXPECT_TRUE(Shown(box->objRunningState));
    EXPECT_FALSE(Shown(box->objEventCooltime));
    EXPECT_FALSE(Shown(box->objNormalCooltime));
    EXPECT_FALSE(box->btnBoxRewradInfo->gameObject().activeSelf());
}

// One row of the gauge table: the state sent by the server, then the text, the gauge fill and
// whether the box can be opened.
struct GaugeCase {
    const char* name;
    std::int32_t keys, max;
    bool pending;
    const char* text;
    float fill;
    bool openable;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in a
    // failure instead of its raw bytes.
    friend void PrintTo(const GaugeCase& row, std::ostream* os) { *os << row.name; }
};

// The base is already a test fixture, so only the parameter interface is added; `TestWithParam`
// would bring in a second `Test` base.
class PuxmTreasureBoxGaugeTest : public PuxmTreasureBoxTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(PuxmTreasureBoxGaugeTest, KeyTextGaugeAndOpenButton) {
    const GaugeCase& c = GetParam();
    StartWith(State(0, c.keys, c.max, c.pending));
    EXPECT_EQ(TextOf(box->textKeyCount), c.text);
    EXPECT_FLOAT_EQ(box->imgBoxGauge->fillAmount(), c.fill);
    EXPECT_EQ(box->btnOpenBox->IsInteractable(), c.openable);
    EXPECT_EQ(Shown(box->objOpenState), c.openable);
    EXPECT_EQ(Shown(box->objRunningState), !c.openable);
    EXPECT_TRUE(Shown(box->objGuageRoot));
    EXPECT_EQ(LastState(*box->animBox), c.openable ? "AN_Box_M_Active" : "AN_Box_M_Idle");
    // This holds for rows that cannot be opened too: `BoxState` tells only that no cool-down is
    // running, while the keys or a pending reward decide about the button.
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::POSSIBLE_OPEN);
    EXPECT_FALSE(Shown(box->objEventCooltime));
    EXPECT_FALSE(Shown(box->objNormalCooltime));
}

// One key of ten is a share of 0.1 but is drawn as 0.2, while five of ten stay at 0.5, so a small
// share is raised. Three keys with a maximum of zero count neither as full nor as a division by
// zero. A pending reward opens the box even without keys.
INSTANTIATE_TEST_SUITE_P(
    Box, PuxmTreasureBoxGaugeTest,
    ::testing::Values(GaugeCase{"NoMax", 3, 0, false, "<color=#fff837>3</color>/0", 0.0f, false},
                      GaugeCase{"OneOfTen", 1, 10, false, "<color=#fff837>1</color>/10", 0.2f, false},
                      GaugeCase{"FiveOfTen", 5, 10, false, "<color=#fff837>5</color>/10", 0.5f, false},
                      GaugeCase{"Full", 10, 10, false, "<color=#fff837>10</color>/10", 1.0f, true},
                      GaugeCase{"PendingWithoutKeys", 0, 0, true, "<color=#fff837>0</color>/0", 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuxmTreasureBoxTest, ACooldownTicksEachSecondAndOneFrameAfterItsEndTheBoxOpens) {
    StartWith(Cooling(2'500, false));
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::COOL_TIME);
    EXPECT_FALSE(box->btnOpenBox->IsInteractable());
    EXPECT_FALSE(Shown(box->objGuageRoot));
    EXPECT_TRUE(Shown(box->objNormalCooltime));
    // The three frames `StartWith` runs take about 47 ms off the 2,500, and the text cuts off the
    // fraction: about 2,453 ms left reads as two seconds.
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "00:00:02");
    Seconds(1.0);
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "00:00:01");
    Seconds(1.0);
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "00:00:00");
    // About 0.45 seconds are still left, so a text of all zeros does not yet mean the end. The
    // loop below gives up after 200 frames, a little over three seconds, so a box that never opens
    // fails the checks instead of hanging the test.
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::COOL_TIME);
    // The tick after the end shows zero; the next frame opens the box.
    for (int i = 0; i < 200 && box->BoxState() == PuxmTreasureBox::BOX_STATE::COOL_TIME; ++i) Frames(1);
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "00:00:00");
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::POSSIBLE_OPEN);
    EXPECT_TRUE(box->btnOpenBox->IsInteractable());
    EXPECT_FALSE(Shown(box->objNormalCooltime));
}

TEST_F(PuxmTreasureBoxTest, HoursMinutesAndSecondsOfALongCooldown) {
    // 2 hours, 5 minutes and 9 seconds are 7,509 seconds. The extra 500 ms cover the frames run
    // before the state arrives, which would otherwise turn the text into 02:05:08.
    StartWith(Cooling(((2 * 60 + 5) * 60 + 9) * 1000 + 500, false));
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "02:05:09");
}

TEST_F(PuxmTreasureBoxTest, AnEndInThePastIsNoCooldown) {
    Frames(300);
    EnableResets();
    // The end is not zero but lies one millisecond back, and must count as no cool-down at all.
    // With resets enabled and an offer in the state, the price groups still have to stay hidden.
    StartWith(Cooling(-1, true));
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::POSSIBLE_OPEN);
    EXPECT_FALSE(Shown(box->objEventCooltime));
    EXPECT_FALSE(Shown(box->objNormalCooltime));
}

TEST_F(PuxmTreasureBoxTest, WithResetsDisabledOnlyTheTimeShows) {
    // One price group starts hidden and another shown, so the checks below prove that the view
    // sets them itself and does not just leave them as they were. The state does carry an offer;
    // only the master data switch is missing.
    box->objNormalCost->SetActive(false);
    box->objUnableCost->SetActive(true);
    StartWith(Cooling(60'000, true));
    EXPECT_TRUE(Shown(box->objNormalCooltime));
    EXPECT_FALSE(Shown(box->objEventCooltime));
    EXPECT_FALSE(Shown(box->objNormalCost));
    EXPECT_FALSE(Shown(box->objUnableCost));
    EXPECT_FALSE(Shown(box->objSaleCost));
    EXPECT_FALSE(Shown(box->objUnableSaleCost));
    EXPECT_EQ(TextOf(box->txtNormalCooltime), "00:00:59");
}

TEST_F(PuxmTreasureBoxTest, SoldOutShowsTheUnablePriceAndRisingDiamondsShowTheBuyButton) {
    EnableResets();
    // 999 diamonds are far more than the price of 50, so the unable price can only come from the
    // two used resets.
    myInfo.UpdateDiamonadInfo(999, 0);
    StartWith(Cooling(60'000, true, 2));
    EXPECT_TRUE(Shown(box->objEventCooltime));
    EXPECT_EQ(TextOf(box->txtEventCooltime), "00:00:59");
    EXPECT_TRUE(Shown(box->objUnableCost));
    EXPECT_FALSE(Shown(box->objNormalCost));
    EXPECT_EQ(TextOf(box->txtUnableCost), "50");

    // Not sold out, short of diamonds, then enough without a new answer.
    myInfo.UpdateDiamonadInfo(10, 0);
    // One of two resets is used, so now it is the 10 diamonds against a price of 50 that block the
    // purchase.
    Push(Cooling(60'000, true, 1));
    EXPECT_TRUE(Shown(box->objUnableCost));
    // Reaching 60 diamonds has to swap the price groups at once, with no new state from the server
    // and no frame in between.
    myInfo.UpdateDiamonadInfo(60, 0);
    EXPECT_FALSE(Shown(box->objUnableCost));
    EXPECT_TRUE(Shown(box->objNormalCost));
}

TEST_F(PuxmTreasureBoxTest, TheSalePriceShowsWhileTheDiscountIsOpen) {
    EnableResets();
    sale = true;
    // 30 diamonds equal the sale price exactly and are below the full price of 50, so the buy
    // button shows only if the sale price is the one compared and an equal amount is enough.
    myInfo.UpdateDiamonadInfo(30, 0);
    StartWith(Cooling(60'000, true, 0));
    EXPECT_TRUE(Shown(box->objSaleCost));
    EXPECT_FALSE(Shown(box->objUnableSaleCost));
    EXPECT_EQ(TextOf(box->txtSaleSaleCost), "30");
    // The confirmation gets both prices, so it can show the old one beside the new one.
    ASSERT_TRUE(box->btnSaleCost->Click());
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_TRUE(confirms[0].productData.onSale);
    EXPECT_EQ(confirms[0].productData.fixedPrice, 50);
    EXPECT_EQ(confirms[0].productData.discountPrice, 30);
    EXPECT_EQ(confirms[0].productData.payType, PuxmTreasureBox::ResetConfirmArgs::kPayTypeDiamond);
    EXPECT_EQ(confirms[0].productData.payItemCode, proto::ITEM_CODE_NONE);
}

TEST_F(PuxmTreasureBoxTest, TheDiamondResetGoesThroughTheConfirmationTheServerAndTheSpendConfirmation) {
    EnableResets();
    myInfo.UpdateDiamonadInfo(100, 0);
    StartWith(Cooling(60'000, true, 0));
    ASSERT_TRUE(box->btnNormalCost->Click());
    ASSERT_TRUE(closeConfirm);
    // The fixture only stores the callback, so the test plays the player's answer here. False must
    // leave the box ready for the second try below.
    closeConfirm(false);
    EXPECT_EQ(server.PendingRequests(), 0u) << "cancelled: nothing sent";

    ASSERT_TRUE(box->btnNormalCost->Click());
    closeConfirm(true);
    ASSERT_EQ(server.PendingRequests(), 1u);
    EXPECT_TRUE(server.Requests().back().As<proto::LeagueBoxInitCoolTimeReq1_2>());
    proto::LeagueBoxInitCoolTimeRes1_2 reset;
    reset.set_currentinitcount(1);
    reset.set_transactionid("tx-1");
    reset.set_currentleaguekey(2);
    reset.set_leagekeymax(5);
    // This answer carries the transaction id, and the box sends the spend confirmation right after
    // it. The new keys must wait for that second answer.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(reset)));
    ASSERT_TRUE(server.Requests().back().As<proto::CompleteTransactionReq>());
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::COOL_TIME) << "not before the spend is confirmed";
    proto::CompleteTransactionRes confirmed;
    confirmed.set_totaldiamonds(50);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(confirmed)));
    // The diamonds come from the total in the spend confirmation, the keys from the earlier reset
    // answer.
    EXPECT_EQ(myInfo.diamonds.Value(), 50);
    EXPECT_EQ(myInfo.multiBoxKey.Value(), 2);
    // Two of five keys do not fill the box, yet the state changes, because it follows the
    // cool-down alone.
    EXPECT_EQ(box->BoxState(), PuxmTreasureBox::BOX_STATE::POSSIBLE_OPEN);
    EXPECT_EQ(TextOf(box->textKeyCount), "<color=#fff837>2</color>/5");
    EXPECT_FALSE(Shown(box->objEventCooltime));
    EXPECT_EQ(resetsTracked, 1);
}

TEST_F(PuxmTreasureBoxTest, ThreeKeysFlyApartRefreshOnTheLastAndTheBlockerLiftsAfterOnePointOneSeconds) {
    StartWith(State(0, 2, 5));
    // The player had two keys and won three in the match, which gives the five in the state pushed
    // next.
    play->getBoxKey = 3;
    Push(State(0, 5, 5));
    box->GetBoxKey();
    ASSERT_EQ(trails.size(), 3u);
    // Each key starts 0.1 seconds after the one before. The last one lands at 0.2 + 0.8 = 1.0
    // seconds, just before the blocker lifts at 1.1.
    EXPECT_FLOAT_EQ(trails[1].wait, 0.1f);
    EXPECT_FLOAT_EQ(trails[2].wait, 0.2f);
    EXPECT_FLOAT_EQ(trails[0].flight, 0.8f);
    EXPECT_EQ(trails[0].type, Effect_Particle_Type::MULTI_GET_KEY_TRAIL);
    // The count is cleared as soon as the trails start, so a second call cannot play the same keys
    // again.
    EXPECT_EQ(play->getBoxKey, 0);
    EXPECT_TRUE(Shown(box->objNoTouchPanel));
    // The earlier pushes have already refreshed the box, so those calls are dropped and any new
    // one must come from a landing key.
    box->animBox->ClearCalls();
    trails[0].arrived();
    trails[1].arrived();
    EXPECT_TRUE(box->animBox->calls().empty()) << "no refresh before the last key lands";
    trails[2].arrived();
    EXPECT_EQ(LastState(*box->animBox), "AN_Box_M_Active");
    EXPECT_EQ(particles.size(), 3u);
    // 64 frames are exactly 1.0 seconds and the next 8 bring it to 1.125, on either side of 1.1.
    // The test landed the keys by hand without moving the clock, so the blocker runs on its own
    // timer and not on the arrivals.
    Seconds(1.0);
    EXPECT_TRUE(Shown(box->objNoTouchPanel));
    Seconds(0.125);
    EXPECT_FALSE(Shown(box->objNoTouchPanel));
    box->GetBoxKey();
    EXPECT_EQ(trails.size(), 3u) << "the keys were used up";
}

TEST_F(PuxmTreasureBoxTest, TheLobbyEntryHidesTheBlockerOnlyWithoutKeysOrCoinsToPlay) {
    box->objNoTouchPanel->SetActive(true);
    // The test sets no keys, so the ten coins alone have to keep the blocker up.
    play->multiGetCoin = 10;
    box->SetTreasureBox(nullptr);
    EXPECT_TRUE(Shown(box->objNoTouchPanel));
    play->multiGetCoin = 0;
    box->SetTreasureBox(nullptr);
    EXPECT_FALSE(Shown(box->objNoTouchPanel));
}

TEST_F(PuxmTreasureBoxTest, AFailedOpeningLiftsTheBlockerAndAsksForTheStateOnceItsBoxIsClosed) {
    StartWith(State(0, 5, 5));
    ASSERT_TRUE(box->btnOpenBox->Click());
    EXPECT_TRUE(Shown(box->objNoTouchPanel));
    ASSERT_TRUE(server.Requests().back().As<proto::OpenLeagueBoxReq1_2>());
    EXPECT_EQ(myInfo.Location().Value(), proto::MULTI_BOX_OPEN);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // The blocker lifts with the failed answer, before the error box is closed; otherwise it would
    // stay up over the view.
    EXPECT_FALSE(Shown(box->objNoTouchPanel));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    boxes.CloseFirst();
    // One ask came from `StartWith` and one follows the closing of the error box, so the view ends
    // up on the server's state again.
    EXPECT_EQ(StateAsks(), 2u);
}

TEST_F(PuxmTreasureBoxTest, TheStateIsAskedForOnlyOnlineAndAgainAfterAReloginOrAFailedState) {
    online = false;
    // Being offline does not drop the ask; it stays pending, and going online is enough to send
    // it.
    Frames(30);
    EXPECT_EQ(StateAsks(), 0u);
    EXPECT_TRUE(box->IsPendingRewardTime());
    online = true;
    Seconds(0.25);
    EXPECT_EQ(StateAsks(), 1u);
    EXPECT_EQ(IndicatorShows(), 1);
    auto bad = State(0, 0, 0);
    // An answer with an error still ends the wait and hides the indicator. The new ask follows
    // once its error box is closed.
    bad.set_error(proto::INTERNAL_SERVER_ERROR);
    Push(bad);
    EXPECT_FALSE(box->IsPendingRewardTime());
    EXPECT_EQ(boxIndicator.hides, 1);
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    boxes.CloseFirst();
    Frames(3);
    EXPECT_EQ(StateAsks(), 2u);
    // The second ask needs an answer first, so that the relogin's ask is not held back by one
    // still waiting.
    Push(State(0, 1, 5));
    reloggedIn.SetValue(true);
    Frames(3);
    EXPECT_EQ(StateAsks(), 3u);
    // A resume while an ask waits adds none; one after its answer asks again.
    engine::Engine::Instance().application().NotifyPause(true);
    engine::Engine::Instance().application().NotifyPause(false);
    Frames(3);
    EXPECT_EQ(StateAsks(), 3u);
    Push(State(0, 1, 5));
    engine::Engine::Instance().application().NotifyPause(true);
    engine::Engine::Instance().application().NotifyPause(false);
    Frames(3);
    EXPECT_EQ(StateAsks(), 4u);
    // No sync while a search waits.
    Push(State(0, 1, 5));
    play->gameState.SetValue(GameState::MatchingWait);
    // Even a direct request for a sync sends nothing during a search, so the count stays at four.
    box->RequestSyncLeagueBoxRewardTime();
    Frames(3);
    EXPECT_EQ(StateAsks(), 4u);
}

}  // namespace
}  // namespace tavor::test
