/*
 * Follows the event popup from its opening to its exit, and through the replay that runs after a
 * stage was played. The replay works on a difference: the popup opens on old records, new ones
 * arrive while it is open, and ProcessShowNextStage then plays what changed. From there control
 * may pass through star effects, the round reward, a badge popup and a drama, or go on to the next
 * stage-ready popup. Two values on Ctx steer it: the ask to go on to the next stage, and the
 * badges still to be shown. The blocker has to be down again when the replay ends.
 */
#include "events/stage/PopupEventEventStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "events/stage/EventStageFixture.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::Not;

class PopupEventEventStageTest : public EventStageFixture {
protected:
    // Starts the replay of a result on the open popup.
    void ShowNextStage(PopupEventEventStage& popup) { popup.StartTask(popup.ProcessShowNextStage()); }
    // Later matches overwrite earlier ones, so this is the time of the last sound whose name
    // starts with prefix. It is -1 when none matched, which the caller tests as a negative value.
    double LastSound(const std::string& prefix) const {
        double at = -1;
        for (const auto& [name, time] : sounds)
            if (name.rfind(prefix, 0) == 0) at = time;
        return at;
    }
};

struct LobbyRow {
    const char* name;
    std::vector<std::pair<int, int>> doneRounds;  // map group, stars
    const char* background;
    const char* character;
    int panel;
    friend void PrintTo(const LobbyRow& row, std::ostream* os) { *os << row.name; }
};

class PopupEventEventStageLobbyTest : public PopupEventEventStageTest,
                                      public ::testing::WithParamInterface<LobbyRow> {};

TEST_P(PopupEventEventStageLobbyTest, BackgroundCharacterAndPanelFollowTheCompletedRounds) {
    std::map<std::string, int> records;
    for (const auto& [group, stars] : GetParam().doneRounds) records = Merge(records, RoundDone(group, stars));
    Records(records);
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Frame(2);
    EXPECT_EQ(popup->LoadedBackground(), GetParam().background);
    EXPECT_EQ(popup->LoadedCharacter(), GetParam().character);
    EXPECT_EQ(popup->_backgroundParent->transform().childCount(), 1);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Panel(*popup, r).gameObject().activeSelf(), r == GetParam().panel) << r;
    const auto& slot = *popup->_roundInfos[0].Get();
    EXPECT_EQ(slot._roundNumTexts[0]->text, "1");
    EXPECT_EQ(slot._roundDescTexts[0]->text, "Popup_EventStage.EventStage_Mission_1@22");
}

// The panel is that of the first round not yet completed, and stays at 3 when all are done. The
// character changes from the second completed round on, the background only with the third.
INSTANTIATE_TEST_SUITE_P(
    Rounds, PopupEventEventStageLobbyTest,
    ::testing::Values(LobbyRow{"None", {}, "BackgroundHospital", "Murbel_Lobby_0", 1},
                      LobbyRow{"One", {{1, 1}}, "BackgroundHospital", "Murbel_Lobby_0", 2},
                      LobbyRow{"Two", {{1, 1}, {2, 3}}, "BackgroundHospital", "Murbel_Lobby_1", 3},
                      LobbyRow{"All", {{1, 1}, {2, 3}, {3, 3}}, "BackgroundClean", "Murbel_Lobby_2", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupEventEventStageTest, SlotsShowTheRoundStatesAndTheOpeningHoldsTheBlockerForItsClip) {
    // With round 1 done, the three slots cover the three states: completed, in progress and
    // locked.
    Records(RoundDone(1, 1));
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(locations.empty());
    EXPECT_EQ(locations.back(), proto::EVENT);
    EXPECT_TRUE(popup->IsBlocking());
    EXPECT_EQ(Count("SOUND_EVENT_STAGE.Event_Stage_In"), 1);
    EXPECT_THAT(bgms, ElementsAre("SOUND_EVENT_STAGE.Event_Stage_BGM"));
    const auto& first = *popup->_roundInfos[0].Get();
    const auto& second = *popup->_roundInfos[1].Get();
    const auto& third = *popup->_roundInfos[2].Get();
    EXPECT_TRUE(Shown(first._completionObj));
    EXPECT_FALSE(Shown(first._ingObj));
    EXPECT_TRUE(Shown(second._ingObj));
    EXPECT_TRUE(Shown(third._lockObj));
    EXPECT_FALSE(Shown(third._ingObj));
    FinishOpening();
    // The popup's own blocking state and the stack's are checked separately, and both have to be
    // released when the opening ends, or taps would stay blocked.
    EXPECT_FALSE(popup->IsBlocking());
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_TRUE(popup->IsTimerRunning());

    const int restores = locationRestores;
    popup->exitButton->Click();
    Frame();
    EXPECT_EQ(Active<PopupEventEventStage>(), nullptr);
    EXPECT_THAT(conditions, ElementsAre(7));
    EXPECT_EQ(locationRestores, restores + 1);
}

TEST_F(PopupEventEventStageTest, TheExitInTheStageSceneGoesBackToTheLobby) {
    inLobby = false;
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    popup->exitButton->Click();
    Frame();
    // Outside the lobby the exit asks for a scene move and does not close the popup itself.
    EXPECT_EQ(scenes.moves, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_NE(Active<PopupEventEventStage>(), nullptr);
}

TEST_F(PopupEventEventStageTest, TheTimeLeftTicksAndItsEndShowsTheFinishMessageOnceTheOpeningIsOver) {
    // 1500 ms are left, and the text drops the fraction: 1s, not 2s.
    clock.now = ServerTimeFromEpochMilliseconds(kStart + kDay - 1500);
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_remainTime->text, "1s");
    clock.now = ServerTimeFromEpochMilliseconds(kStart + kDay + 500);
    Frame(10);
    EXPECT_EQ(popup->_remainTime->text, "0s");
    EXPECT_FALSE(popup->IsTimerRunning());
    // The opening clip still runs: the message waits for it.
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);
    Frame(6);
    PopupMsgBox* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    box->Close(POPUP_RESULT_ID::OK);
    Frame(2);
    EXPECT_EQ(Active<PopupEventEventStage>(), nullptr);
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);
}

TEST_F(PopupEventEventStageTest, AnEventAlreadyOverStartsNoTimerAndLeavesTheStageSceneForTheLobby) {
    inLobby = false;
    // The end now lies before the fixture's clock, so the popup opens on an event that is already
    // over. No timer runs, so the message has to come without it once the opening has finished.
    ListEvent(kStart + 500);
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_remainTime->text, "0s");
    EXPECT_FALSE(popup->IsTimerRunning());
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);
    FinishOpening();
    PopupMsgBox* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    box->Close(POPUP_RESULT_ID::OK);
    Frame(2);
    EXPECT_EQ(scenes.moves, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

// ---- After a played stage ----

struct NextRow {
    const char* name;
    std::map<std::string, int> before;
    std::map<std::string, int> after;  // empty: no new progress
    // Number of the stage just played within its round; 2 in round 1 leads to 5-1-3.
    std::int32_t playedSub;
    const char* nextStage;
    double delay;  // after the clear effect ended
    bool opensStage;
    friend void PrintTo(const NextRow& row, std::ostream* os) { *os << row.name; }
};

class PopupEventEventStageNextTest : public PopupEventEventStageTest,
                                     public ::testing::WithParamInterface<NextRow> {};

TEST_P(PopupEventEventStageNextTest, TheNextStageReadyFollowsAfterItsDelay) {
    const NextRow& row = GetParam();
    // The popup has to open on the old records. Were the new ones in place already, there would be
    // no difference for the replay to show.
    Records(row.before);
    playedSub = row.playedSub;
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    if (!row.after.empty()) Records(row.after);
    Ctx::IsGoToNextStage = true;
    // Sounds of the opening would otherwise be counted below or taken for the last star.
    sounds.clear();
    const double start = engine().time().time();
    ShowNextStage(*popup);
    Frame();
    EXPECT_TRUE(popup->IsBlocking());
    for (int i = 0; i < 60 && stageReadys.empty(); ++i) Frame();
    ASSERT_EQ(stageReadys.size(), 1u);
    EXPECT_EQ(stageReadys[0].first, row.nextStage);
    const double lastStar = LastSound("SOUND_LOBBY.Achieve_");
    // The star effect ends 0.5 s after its last star.
    const double effectEnd = lastStar < 0 ? start : lastStar + 0.5;
    // With a last star at 2.0 s the effect ends at 2.5 s, so a delay of 1.4 puts the stage-ready
    // popup at about 3.9 s. Without a star sound the delay counts from the start of the replay.
    EXPECT_NEAR(stageReadys[0].second - effectEnd, row.delay, 0.15);
    EXPECT_EQ(Count("SOUND_EVENT_STAGE.Event_Stage_Open"), row.opensStage ? 1 : 0);
    EXPECT_FALSE(Ctx::IsGoToNextStage);
    EXPECT_FALSE(popup->IsBlocking());
}

// A clear that opens a new stage waits 1.4 s and plays the open sound; a replay that opens none
// waits 0.7 s. 5-2-1 going from 1 to 3 stars opens nothing, because 5-2-2 was already cleared.
// After 5-2-5, the last of its round, the next stage wraps round to 5-2-1.
INSTANTIATE_TEST_SUITE_P(
    Results, PopupEventEventStageNextTest,
    ::testing::Values(
        NextRow{"NoNewProgress", {{"5-1-1", 1}, {"5-1-2", 1}}, {}, 2, "5-1-3", 0.7, false},
        NextRow{"NewClearOpensAStage",
                Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}}),
                Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}, {"5-2-3", 1}}), 3, "5-2-4", 1.4, true},
        NextRow{"MoreStarsOnAClearedStage",
                Merge(RoundDone(1, 1), {{"5-2-1", 1}, {"5-2-2", 1}}),
                Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 1}}), 1, "5-2-2", 0.7, false},
        NextRow{"LastStageOfARoundStartsItsFirst",
                Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}, {"5-2-3", 3}, {"5-2-4", 3}, {"5-2-5", 1}}),
                Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}, {"5-2-3", 3}, {"5-2-4", 3}, {"5-2-5", 2}}), 5,
                "5-2-1", 0.7, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupEventEventStageTest, ANewClearPlaysItsEffectAndOpensTheFollowingStage) {
    Records(Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}}));
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    EXPECT_TRUE(Shown(Base(*popup, 2, 3)._idleEffect));
    // 5-2-3 was the stage to play next and is now cleared, so the idle effect has to move from it
    // to 5-2-4.
    Records(Merge(RoundDone(1, 1), {{"5-2-1", 3}, {"5-2-2", 3}, {"5-2-3", 2}}));
    ShowNextStage(*popup);
    Frame();
    EXPECT_EQ(Count("SOUND_EVENT_STAGE.Event_Stage_Clear"), 1);
    EXPECT_TRUE(Shown(Base(*popup, 2, 3)._changeEffect));
    Frame(20);
    EXPECT_FALSE(Shown(Base(*popup, 2, 3)._changeEffect));
    EXPECT_FALSE(Shown(Base(*popup, 2, 3)._idleEffect));
    EXPECT_TRUE(Shown(Base(*popup, 2, 4)._idleEffect));
    EXPECT_TRUE(Shown(Base(*popup, 2, 4)._activeEffect));
    EXPECT_TRUE(Base(*popup, 2, 4).IsPlayable());
    EXPECT_EQ(Count("SOUND_EVENT_STAGE.Event_Stage_Open"), 1);
    // Without the player's ask no stage-ready follows.
    EXPECT_TRUE(stageReadys.empty());
    EXPECT_FALSE(popup->IsBlocking());
}

TEST_F(PopupEventEventStageTest, CompletingRoundOneShowsRewardsAndBadgesAndOpensNoStage) {
    // The merge overrides 5-1-5 with 0 stars, which leaves round 1 one stage short. The later
    // records fill that gap and complete the round.
    Records(Merge(RoundDone(1, 1), {{"5-1-5", 0}}));
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    Records(RoundDone(1, 1));
    proto::UserBadgeData gradeOne;
    gradeOne.set_badgetype(proto::BadgeType(200000));
    gradeOne.set_badgegradetype(proto::BadgeGradeType(1));
    proto::UserBadgeData gradeTwo = gradeOne;
    gradeTwo.set_badgegradetype(proto::BadgeGradeType(2));
    // Two grades of one badge wait in this list. Only the first is shown in this run; the second
    // must still be in the list afterwards.
    Ctx::RoundClearBadgeReward = {gradeOne, gradeTwo};
    Ctx::IsGoToNextStage = true;
    fullAbove = 50;  // the 100 coins would overflow
    ShowNextStage(*popup);
    for (int i = 0; i < 40 && !Active<PopupEventStageRoundReward>(); ++i) Frame();
    PopupEventStageRoundReward* reward = Active<PopupEventStageRoundReward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->_description->text, "Popup_EventStage.EventStage_Clear_Desc_1");
    // The reward popup takes taps: no blocker share is held under it.
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_TRUE(popup->IsBlocking());
    EXPECT_TRUE(Shown(reward->_virus));
    EXPECT_EQ(reward->_rewards[1].amount->text, "x1");
    EXPECT_FALSE(reward->_rewards[2].root->activeSelf());
    const std::string roundReward = "in-game 0 2 " + std::to_string(kEventId) + " 1";
    // The analytics event goes out while the reward popup is open, whereas the items are applied
    // only after it closes.
    EXPECT_EQ(analytics.events, std::vector<std::string>{roundReward});
    EXPECT_TRUE(applied.empty());
    reward->Close(POPUP_RESULT_ID::OK);
    Frame(2);
    // Only the diamonds are applied; the coins do not fit under the limit set above.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].ItemType, proto::ITEM_TYPE_DIAMOND);
    ASSERT_EQ(badgePopups.size(), 1u);
    ASSERT_EQ(badgePopups[0].size(), 1u);
    EXPECT_EQ(static_cast<int>(badgePopups[0][0].badgegradetype()), 1);
    ASSERT_EQ(Ctx::RoundClearBadgeReward.size(), 1u);
    EXPECT_EQ(static_cast<int>(Ctx::RoundClearBadgeReward[0].badgegradetype()), 2);
    Active<standin::PopupBadgeGainReward>()->Close(POPUP_RESULT_ID::OK);
    Frame(2);
    EXPECT_EQ(badgesAdded.size(), 1u);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{roundReward, "flush", "flush"}))
        << "the item's close and the badge's close each flush";
    EXPECT_EQ(dramas, 0);
    Frame(3);
    EXPECT_EQ(dramas, 1);
    // Leaves time for the remaining steps: round 1's slot completes, round 2's unlocks, and the
    // change clip brings in panel 2.
    Frame(40);
    const auto& first = *popup->_roundInfos[0].Get();
    const auto& second = *popup->_roundInfos[1].Get();
    EXPECT_TRUE(Shown(first._completionObj));
    EXPECT_FALSE(first._clearAni->calls().empty());
    EXPECT_FALSE(second._unlockAni->calls().empty());
    EXPECT_TRUE(Shown(second._ingObj));
    EXPECT_TRUE(Panel(*popup, 2).gameObject().activeSelf());
    EXPECT_FALSE(Panel(*popup, 1).gameObject().activeSelf());
    EXPECT_THAT(popup->_animations->calls(),
                Contains(::testing::Field(&engine::AnimationCall::name, PopupEventEventStage::kChangeClip)));
    // Completing a round drops the ask without opening a stage, although it was set before the
    // replay.
    EXPECT_TRUE(stageReadys.empty());
    EXPECT_FALSE(Ctx::IsGoToNextStage);
    EXPECT_FALSE(popup->IsBlocking());
    EXPECT_EQ(popup->ShownContext()->CurrentRoundInfo()->Round, 2);
}

TEST_F(PopupEventEventStageTest, CompletingTheLastRoundShowsItsRewardsWithoutABadgeListNoBadgePopup) {
    const auto twoRounds = Merge(RoundDone(1, 1), RoundDone(2, 3));
    // Round 3 lacks only its fifth stage here, so the second set of records completes the whole
    // event.
    Records(Merge(twoRounds, {{"5-3-1", 3}, {"5-3-2", 3}, {"5-3-3", 3}, {"5-3-4", 3}}));
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    Records(Merge(twoRounds, RoundDone(3, 3)));
    ShowNextStage(*popup);
    for (int i = 0; i < 40 && !Active<PopupEventStageRoundReward>(); ++i) Frame();
    PopupEventStageRoundReward* reward = Active<PopupEventStageRoundReward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->_description->text, "Popup_EventStage.EventStage_Clear_Desc_3");
    // Round 1's reward shows this object; the last round hides it and loads a character instead,
    // which needs the extra frames below.
    EXPECT_FALSE(Shown(reward->_virus));
    Frame(2);
    EXPECT_THAT(Loads(), Contains("Murbel_Result_3"));
    EXPECT_EQ(reward->_characterHolder->transform().childCount(), 1);
    reward->Close(POPUP_RESULT_ID::OK);
    Frame(30);
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_TRUE(badgePopups.empty());
    EXPECT_EQ(dramas, 0);
    EXPECT_FALSE(popup->IsBlocking());
    EXPECT_TRUE(Shown(popup->_roundInfos[2]->_completionObj));
    Frame(2);
    // The background was chosen at the opening, so completing the last round has to load it again.
    EXPECT_EQ(popup->LoadedBackground(), "BackgroundClean");
}

TEST_F(PopupEventEventStageTest, WithoutAContextInTheRegistryOnlyTheBlockerDrops) {
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    // The registry loses its context after the popup opened, so the replay has nothing to compare
    // with and ends early. It still drops the blocker, but leaves the ask set.
    proto::OnGoingEventSig none;
    registry.OnReceiveEventList(none);
    Ctx::IsGoToNextStage = true;
    ShowNextStage(*popup);
    Frame(20);
    EXPECT_FALSE(popup->IsBlocking());
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_TRUE(stageReadys.empty());
    EXPECT_TRUE(Ctx::IsGoToNextStage);
}

TEST_F(PopupEventEventStageTest, AnEndedEventOpensNoNextStageAndClearsTheAsk) {
    Records({{"5-1-1", 1}});
    PopupEventEventStage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    // Ten ms past the end, with the event still listed. Here the replay has a context, so unlike
    // the case above it clears the ask, but opens no stage.
    clock.now = ServerTimeFromEpochMilliseconds(kStart + kDay + 10);
    Ctx::IsGoToNextStage = true;
    ShowNextStage(*popup);
    Frame(20);
    EXPECT_TRUE(stageReadys.empty());
    EXPECT_FALSE(Ctx::IsGoToNextStage);
}

}  // namespace
}  // namespace tavor::test
