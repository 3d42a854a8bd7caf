/*
 * Checks the stage buttons, star grades, round panels and reward tooltip through the popup that
 * the shared fixture opens. Star records, where a test needs them, are stored before the popup
 * opens, because the views are bound at that point. The test then steps past the opening, clicks
 * buttons or starts tasks, and advances frames. Results are read from the view fields and from the
 * fixture's lists of sounds and stage-ready popups.
 */
#include "events/stage/EventStageStageInfoUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "events/stage/EventStageFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

class EventStageViewsTest : public EventStageFixture {
protected:
    // Returns null when no popup opened, so callers assert on the result before they use it.
    // Otherwise the opening has already finished by the time it returns.
    PopupEventEventStage* Opened() {
        PopupEventEventStage* popup = OpenPopup();
        if (popup) FinishOpening();
        return popup;
    }
    // Holds done by reference, so the flag must outlive the task. It turns true only after the
    // awaited task has run to its end.
    static engine::Task Track(engine::Task task, bool& done) {
        co_await task;
        done = true;
    }
    static int FrameShown(const EventStageClearGrade& grade) {
        for (std::size_t i = 0; i < grade._bases.size(); ++i)
            if (grade._bases[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(EventStageViewsTest, RoundOneShowsAClearAsOneStarAndOtherRoundsTheirStars) {
    Records(Merge(RoundDone(1, 2), {{"5-2-1", 2}}));
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    // Round 2's panel is the one shown; bind round 1's by hand to see it too.
    Panel(*popup, 1).SetInfo(Current()->RoundInfos()[0], nullptr);
    // Both stages have two stars on record, yet round 1 shows frame 1 and round 2 shows frame 2.
    // Stage 5-2-2 has no record and shows frame 0.
    EXPECT_EQ(FrameShown(*Base(*popup, 1, 1)._clearGrade.Get()), 1);
    EXPECT_EQ(FrameShown(*Base(*popup, 2, 1)._clearGrade.Get()), 2);
    EXPECT_EQ(FrameShown(*Base(*popup, 2, 2)._clearGrade.Get()), 0);
    EXPECT_EQ(Base(*popup, 2, 4)._clearGrade->_stageNumTexts[0]->text, "4");
    EXPECT_TRUE(Shown(Base(*popup, 2, 2)._idleEffect));
    EXPECT_FALSE(Shown(Base(*popup, 2, 1)._idleEffect));
    // A cleared round-1 stage is not played again.
    EXPECT_FALSE(Base(*popup, 1, 1).IsPlayable());
}

TEST_F(EventStageViewsTest, AStageThatCannotBePlayedIgnoresClicksAndTheReadyExitKeepsThePopup) {
    Records({{"5-1-1", 1}});
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    // Only 5-1-1 is cleared, so the fourth stage is still locked, while the second is next in line
    // and reacts.
    Base(*popup, 1, 4)._stageReadyButton->Click();
    Frame();
    EXPECT_TRUE(stageReadys.empty());

    Base(*popup, 1, 2)._stageReadyButton->Click();
    Frame();
    ASSERT_EQ(stageReadys.size(), 1u);
    EXPECT_EQ(stageReadys[0].first, "5-1-2");
    EXPECT_EQ(Count("SOUND_COMMON.SFX_Button_in01"), 1);
    Active<standin::PopupStageReady>()->exitButton->Click();
    Frame(2);
    EXPECT_NE(Active<PopupEventEventStage>(), nullptr);

    Base(*popup, 1, 2)._stageReadyButton->Click();
    Frame();
    ASSERT_NE(Active<standin::PopupStageReady>(), nullptr);
    Active<standin::PopupStageReady>()->okButton->Click();
    Frame(2);
    EXPECT_EQ(Active<PopupEventEventStage>(), nullptr);
}

TEST_F(EventStageViewsTest, AStageWithoutAMapOpensTheReadyPopupWithNone) {
    // Four stages of round 3 are cleared, which makes the fifth playable. Its click is recorded
    // with nullopt in place of a map id.
    Records(Merge(Merge(RoundDone(1, 1), RoundDone(2, 3)),
                  {{"5-3-1", 3}, {"5-3-2", 3}, {"5-3-3", 3}, {"5-3-4", 3}}));
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    Base(*popup, 3, 5)._stageReadyButton->Click();
    Frame();
    ASSERT_EQ(stageReadys.size(), 1u);
    EXPECT_EQ(stageReadys[0].first, std::nullopt);
}

TEST_F(EventStageViewsTest, AResultThatChangedNoRecordPlaysNoEffectAndEndsAtOnce) {
    Records({{"5-1-1", 1}});
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    bool done = false;
    popup->StartTask(Track(Panel(*popup, 1).ProcessShowEffect(Current()->RoundInfos()[0]), done));
    // No frame is stepped before this check, so the task has to finish inside StartTask.
    EXPECT_TRUE(done);
    EXPECT_EQ(Count("SOUND_EVENT_STAGE.Event_Stage_Clear"), 0);
}

TEST_F(EventStageViewsTest, AddingStarsPlaysOnlyTheNewOnesWithTheirSounds) {
    Records({{"5-1-1", 1}});
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    EventStageClearGrade& grade = *Base(*popup, 1, 2)._clearGrade.Get();
    // Going from one star to three adds the second and third, hence a silver and then a gold
    // sound, and a creation effect at index 1 but not at 0.
    grade.SetInfo(2, 1);
    sounds.clear();
    bool done = false;
    popup->StartTask(Track(grade.ProcessAddStars(3), done));
    Frame(10);
    EXPECT_TRUE(done);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].first, "SOUND_LOBBY.Achieve_Silver");
    EXPECT_EQ(sounds[1].first, "SOUND_LOBBY.Achieve_Gold");
    EXPECT_NEAR(sounds[1].second - sounds[0].second, 0.3, 0.05);
    EXPECT_TRUE(grade._stars[2]->activeSelf());
    EXPECT_TRUE(grade._starCreations[1]->activeSelf());
    EXPECT_FALSE(grade._starCreations[0]->activeSelf());
}

TEST_F(EventStageViewsTest, TheTooltipSizesByItsItemsIgnoresAnEarlyCloseAndClosesByItself) {
    PopupEventEventStage* popup = Opened();
    ASSERT_NE(popup, nullptr);
    EventStageRoundInfoUI& slot = *popup->_roundInfos[1].Get();
    // A position away from the origin lets the anchor checks prove that the tooltip follows the
    // slot.
    slot.transform().localPosition = {10, 20, 0};
    slot._tooltipButton->Click();
    Frame();
    auto* tooltip = Active<PopupEventEventStageRoundRewardTooltip>();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FLOAT_EQ(tooltip->_contents->sizeDelta.x, 323.0f);
    EXPECT_FLOAT_EQ(tooltip->_contents->sizeDelta.y, 90.0f);
    const engine::Vector3 at = slot.transform().position();
    EXPECT_FLOAT_EQ(tooltip->_contents->anchoredPosition.x, at.x + 135.8f);
    EXPECT_FLOAT_EQ(tooltip->_contents->anchoredPosition.y, at.y);
    EXPECT_TRUE(tooltip->_rewards[0].root->activeSelf());
    EXPECT_EQ(tooltip->_rewards[0].amount->text, "x200");
    EXPECT_TRUE(tooltip->_rewards[1].root->activeSelf());
    // Entry 2 is hidden while entry 3 shows: rewards keep their own places and do not close up the
    // gap.
    EXPECT_FALSE(tooltip->_rewards[2].root->activeSelf());
    EXPECT_TRUE(tooltip->_rewards[3].root->activeSelf());
    // Still scaling in: the exit is ignored.
    tooltip->exitButton->Click();
    Frame(2);
    EXPECT_NE(Active<PopupEventEventStageRoundRewardTooltip>(), nullptr);
    // The tooltip is still up after these 25 frames and gone 6 later with no further tap.
    Frame(25);
    EXPECT_NE(Active<PopupEventEventStageRoundRewardTooltip>(), nullptr);
    Frame(6);
    EXPECT_EQ(Active<PopupEventEventStageRoundRewardTooltip>(), nullptr);
    EXPECT_EQ(Count("SOUND_COMMON.Click_1"), 2);
}

TEST(EventStageFirstEnterKeyTest, NamesTheEventAndTheAccount) {
    // Flags are saved under this exact text, so another format would make known accounts count as
    // first-time visitors.
    EXPECT_EQ(EventStageFirstEnterKey(12, "u-9"), "[EventStageFirstEnter] EventId: 12, BaaSUserId: u-9");
}

}  // namespace
}  // namespace tavor::test
