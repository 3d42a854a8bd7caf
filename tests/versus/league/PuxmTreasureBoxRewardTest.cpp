// The nine-box pick as the player sees it: the preview, the shuffle, the
// rewards granted with the opening on their boxes, taps that send one
// select each, the first doctor medal's tip, a failed select and OK.
#include "versus/league/PuxmTreasureBoxReward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "versus/league/TreasureBoxFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Every test here calls `OpenWith` first, since it brings the pick on screen, and `PastTheDrama`
// before it taps. `TapBox` takes a box position counted from 0, while `AnswerPick` takes the `idx`
// of a reward. The two are separate numbers: the server's answer decides the prize, not the box
// that was tapped.
class PuxmTreasureBoxRewardTest : public TreasureBoxFixture {
protected:
    // Opens a full box with these candidates and granted rewards.
    void OpenWith(const std::vector<proto::RewardData>& candidates, const std::vector<proto::RewardData>& granted) {
        // Five of five keys and no cool-down leave the open button interactable, which the click
        // below depends on.
        StartWith(State(0, 5, 5));
        ASSERT_TRUE(box->btnOpenBox->Click());
        proto::OpenLeagueBoxRes1_2 res;
        for (const auto& c : candidates) *res.add_previewdata() = c;
        for (const auto& g : granted) *res.add_rewarddata() = g;
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        ASSERT_TRUE(pick->gameObject().activeSelf());
    }
    // The extra 0.1 seconds, about six frames, put the clock clearly past the end of the shuffle
    // instead of right on it.
    void PastTheDrama() { Seconds(PuxmTreasureBoxReward::kPreviewSeconds + PuxmTreasureBoxReward::kShuffleSeconds + 0.1); }
    PuxmTreasureBoxRewardItem& Slot(std::size_t i) { return *pick->Items().at(i).Get(); }
    bool TapBox(std::size_t i) { return Slot(i).btnBox->Click(); }
    void AnswerPick(std::int32_t idx, bool next) {
        proto::SelectOpenLeagueBoxRes1_2 res;
        res.set_itemidx(idx);
        res.set_isnextboxopen(next);
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    }
    std::vector<proto::RewardData> Candidates() {
        // The `idx` values run from 1 to 4, one above the box positions 0 to 3. A test that taps
        // box 2 and answers 3 therefore gets the losing item.
        return {Reward(1, proto::ITEM_TYPE_COIN, 0, 100), Reward(2, proto::ITEM_TYPE_GAME_ITEM, 1001),
                Reward(3, proto::ITEM_TYPE_GAME_ITEM, PuxmTreasureBoxRewardItem::kLosingItemCode),
                Reward(4, proto::ITEM_TYPE_DOCTOR_MEDAL, 0, 5)};
    }
};

TEST_F(PuxmTreasureBoxRewardTest, AGrantedRewardShowsOnARandomBoxAfterTheShuffleAndTwoPicksAreLeft) {
    reverseSlots = true;  // the k-th granted reward goes to the k-th shuffled slot
    OpenWith(Candidates(), {Reward(2, proto::ITEM_TYPE_GAME_ITEM, 1001)});
    // Without granted rewards three picks are open, so one reward granted with the opening leaves
    // 3 - 1 = 2.
    EXPECT_EQ(play->TreasureBoxRewardCount.Value(), 2);
    EXPECT_EQ(pick->textSelect->text, "SelectBoxes 2");
    EXPECT_EQ(pick->animReward->calls().back().name, "AN_Box_M_Reward_Appear");
    EXPECT_EQ(openingsTracked.size(), 1u);
    // Face up first: taps are not taken yet.
    EXPECT_TRUE(Slot(0).objItem->activeSelf());
    EXPECT_FALSE(TapBox(0));
    // The 0.05 seconds, about three frames, carry the clock just over the end of the preview, so
    // the next checks see the boxes closed but not yet ready.
    Seconds(PuxmTreasureBoxReward::kPreviewSeconds + 0.05);
    EXPECT_TRUE(Slot(0).objBox->activeSelf());
    EXPECT_FALSE(pick->textSelect->gameObject().activeSelf());
    EXPECT_FALSE(TapBox(0)) << "closed boxes wait for the shuffle";
    Seconds(PuxmTreasureBoxReward::kShuffleSeconds);
    EXPECT_TRUE(pick->IsDramaOver());
    EXPECT_TRUE(pick->textSelect->gameObject().activeSelf());
    // Four candidates use slots 0, 1, 2, 3. Reversed, slot 3 comes first, so the only granted
    // reward lands on box 3.
    ASSERT_NE(pick->RewardAt(3), nullptr);
    EXPECT_EQ(pick->RewardAt(3)->idx(), 2);
    EXPECT_TRUE(Slot(3).objReward->activeSelf());
    // The button's object is gone as well, so a box that already shows a granted reward cannot use
    // up a pick.
    EXPECT_FALSE(Slot(3).btnBox->gameObject().activeSelf());
    EXPECT_EQ(myInfo.GetItem(static_cast<proto::ItemCode>(1001)), nullptr) << "granted with the opening: shown only";
    EXPECT_TRUE(Slot(0).btnBox->IsInteractable());
    EXPECT_FALSE(pick->objBtn->activeSelf());
}

TEST_F(PuxmTreasureBoxRewardTest, ATapSendsOneBlockingSelectAndNoNextBoxLocksTheBoxesAndShowsOk) {
    OpenWith(Candidates(), {});
    PastTheDrama();
    EXPECT_EQ(play->TreasureBoxRewardCount.Value(), 3);
    const std::int32_t coins = myInfo.coins.Value();
    ASSERT_TRUE(TapBox(0));
    ASSERT_EQ(server.PendingRequests(), 1u);
    EXPECT_TRUE(server.Requests().back().As<proto::SelectOpenLeagueBoxReq1_2>());
    EXPECT_TRUE(server.Requests().back().blocking);
    // This click succeeds, so the button itself still accepts taps. What holds back a second
    // request is the select still waiting for its answer.
    EXPECT_TRUE(TapBox(1));
    EXPECT_EQ(server.PendingRequests(), 1u) << "one select at a time";
    // Reward 1 is the 100 coins. With no next box the count drops from 3 straight to 0, not to 2.
    AnswerPick(1, false);
    EXPECT_EQ(myInfo.coins.Value(), coins + 100);
    EXPECT_EQ(play->TreasureBoxRewardCount.Value(), 0);
    EXPECT_FALSE(pick->textSelect->gameObject().activeSelf());
    Frames(2);
    EXPECT_TRUE(pick->objBtn->activeSelf());
    EXPECT_FALSE(TapBox(1));
    EXPECT_FALSE(Slot(2).btnBox->IsInteractable());

    ASSERT_TRUE(pick->btnOk->Click());
    EXPECT_FALSE(pick->gameObject().activeSelf());
    EXPECT_THAT(rewardsTracked, ElementsAre(1));
    // The first ask came from `StartWith`; the second is sent when the pick closes.
    EXPECT_EQ(StateAsks(), 2u);
    EXPECT_EQ(locationRestores, 1);
    // The box and the pick share one request object, so the picking state has to be over there
    // too, not just on screen.
    EXPECT_FALSE(box->Requests()->Picks());
}

TEST_F(PuxmTreasureBoxRewardTest, TheLosingPrizeShowsItsMarkAndTheSelectTextCountsDown) {
    OpenWith(Candidates(), {});
    PastTheDrama();
    ASSERT_TRUE(TapBox(2));
    AnswerPick(3, true);
    // A losing prize has its own mark, and the usual mark must stay off, or the box would show
    // both.
    EXPECT_TRUE(Slot(2).getLosingItem_WithBox->activeSelf());
    EXPECT_FALSE(Slot(2).getItem_WithBox->activeSelf());
    EXPECT_EQ(play->TreasureBoxRewardCount.Value(), 2);
    EXPECT_EQ(pick->textSelect->text, "SelectBoxes 2");
    ASSERT_TRUE(TapBox(1));
    AnswerPick(2, true);
    // The count goes 3, 2, 1, and at one the text changes to its singular label.
    EXPECT_EQ(pick->textSelect->text, "SelectBox 1");
}

TEST_F(PuxmTreasureBoxRewardTest, TheFirstDoctorMedalOpensItsTipOneSecondAfterTheRevealAndTappingItOpensItAgain) {
    OpenWith(Candidates(), {});
    PastTheDrama();
    ASSERT_TRUE(TapBox(3));
    AnswerPick(4, true);
    const double revealed = engine::Engine::Instance().time().time();
    // The default passed here is true, so reading false proves that the reveal wrote the key.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::GAIN_FIRST_DOCTOR_MEDAL, true));
    EXPECT_EQ(BlockerShows(), 1);
    // 0.9 seconds round to 58 frames (0.906 s) and the next 0.2 to 13 more (1.109 s in all), so
    // the two checks stand on either side of the one-second delay.
    Seconds(0.9);
    EXPECT_TRUE(medalTipAt.empty());
    Seconds(0.2);
    ASSERT_EQ(medalTipAt.size(), 1u);
    EXPECT_NEAR(medalTipAt[0] - revealed, 1.0, 0.05);
    EXPECT_EQ(pickIndicator.hides, 1);
    // Open already: a tap on the medal does nothing; closed: it opens again.
    ASSERT_TRUE(Slot(3).btnItemIcon->Click());
    EXPECT_EQ(medalTipAt.size(), 1u);
    // The fixture marks the tip as open when it is opened, and nothing resets that by itself, so
    // the test closes it by hand.
    medalTipOpen = false;
    ASSERT_TRUE(Slot(3).btnItemIcon->Click());
    EXPECT_EQ(medalTipAt.size(), 2u);
    EXPECT_EQ(server.PendingRequests(), 0u) << "a shown reward sends nothing";
}

TEST_F(PuxmTreasureBoxRewardTest, AMedalAfterTheFirstOpensNoTip) {
    // Stored before the opening, this makes the player one who has already had a first medal.
    AdvancedPlayerPrefs::SetBool(PrefKeys::GAIN_FIRST_DOCTOR_MEDAL, false);
    OpenWith(Candidates(), {});
    PastTheDrama();
    ASSERT_TRUE(TapBox(3));
    AnswerPick(4, true);
    // Two seconds are twice the tip's delay, so a late tip would be caught as well.
    Seconds(2.0);
    EXPECT_TRUE(medalTipAt.empty());
    EXPECT_EQ(BlockerShows(), 0);
}

TEST_F(PuxmTreasureBoxRewardTest, AFailedSelectShowsTheErrorBoxAndOkClosesThePick) {
    OpenWith(Candidates(), {});
    PastTheDrama();
    ASSERT_TRUE(TapBox(0));
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    // The pick stays open behind the error box; closing that box is what takes it down.
    EXPECT_TRUE(pick->gameObject().activeSelf());
    boxes.CloseFirst();
    EXPECT_FALSE(pick->gameObject().activeSelf());
    EXPECT_EQ(StateAsks(), 2u);
    EXPECT_EQ(locationRestores, 1);
}

TEST_F(PuxmTreasureBoxRewardTest, AHeartAboveTheHeartLimitIsShownButNotGranted) {
    proto::MasterDataRes part;
    part.mutable_heartbasedata()->set_userheartlimit(10);
    master.SaveMaster(part);
    // 9 + 5 = 14 is over the limit of 10. The whole reward is then left out: the count stays at 9
    // and is not topped up to 10.
    myInfo.hearts.SetValue(9);
    OpenWith({Reward(1, proto::ITEM_TYPE_HEART, 0, 5), Reward(2, proto::ITEM_TYPE_COIN, 0, 1)}, {});
    PastTheDrama();
    ASSERT_TRUE(TapBox(0));
    AnswerPick(1, true);
    EXPECT_TRUE(Slot(0).objReward->activeSelf());
    EXPECT_EQ(myInfo.hearts.Value(), 9);
}

TEST_F(PuxmTreasureBoxRewardTest, TheBackKeyActsAsOkOnceOkShows) {
    OpenWith(Candidates(), {});
    PastTheDrama();
    // OK is still hidden here, so the key must have no effect. The two frames give the views time
    // to handle it.
    engine::Engine::Instance().input().InjectBackKey();
    Frames(2);
    EXPECT_TRUE(pick->gameObject().activeSelf()) << "not while picks are left";
    ASSERT_TRUE(TapBox(0));
    AnswerPick(1, false);
    Frames(2);
    ASSERT_TRUE(pick->objBtn->activeSelf());
    engine::Engine::Instance().input().InjectBackKey();
    Frames(2);
    EXPECT_FALSE(pick->gameObject().activeSelf());
}

}  // namespace
}  // namespace tavor::test
