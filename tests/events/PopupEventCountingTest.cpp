// The counting-event popups: the gauge's wait and fill with the rows turning
// reached as it passes them, the slots against the number of steps, the
// claims and their refusals, the time left, and the step tooltip.
#include "events/counting/PopupEventCounting.h"

#include <ostream>

#include "CountingEventFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the shared fixture; it gives these tests their own suite name and is the base of
// the slot tests further down.
class PopupEventCountingTest : public CountingEventFixture {};

// Samples the gauge frame by frame, then compares the rows with the bar value seen in the same
// frame, so the check does not depend on which frame crosses a step.
TEST_F(PopupEventCountingTest, TheGaugeWaitsThenFillsOneBarASecondTurningRowsAsItPassesThem) {
    List(7, {10, 30, 50});
    Progress(7, 30);
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(States(*popup), "NNN") << "every step waits for the gauge";
    EXPECT_EQ(popup->_progressDesc->text, "[Event_StarCount 0]");
    EXPECT_EQ(popup->_description->text, "[EventCollectStarsDesc 50]");
    // The steps along a 600-wide gauge of 50.
    EXPECT_FLOAT_EQ(popup->_rewardSteps[0]->transform().localPosition.x, -180.0f);
    // A step sits at its share of the width, measured from the gauge's centre: 30 / 50 * 600 - 300
    // = 60. In the same way step 10 lands at -180 and the last step at the right end, 300.
    EXPECT_FLOAT_EQ(popup->_rewardSteps[1]->transform().localPosition.x, 60.0f);
    EXPECT_FLOAT_EQ(popup->_rewardSteps[2]->transform().localPosition.x, 300.0f);

    const double shown = Eng().time().time();
    std::vector<std::pair<float, std::string>> seen;
    // Ends when the bar reaches 30 / 50 = 0.6, or after 80 frames so that a stuck gauge fails
    // below instead of looping on. The 1e-9 absorbs rounding in the summed frame times; without
    // it, the frame that lands on 1.5 s could be taken for one still waiting.
    for (int i = 0; i < 80 && popup->_progressBar->value() < 0.6f; ++i) {
        Step();
        if (Eng().time().time() - shown < 1.5 - 1e-9) {
            ASSERT_EQ(popup->_progressBar->value(), 0.0f) << "still waiting at " << Eng().time().time() - shown;
        }
        seen.emplace_back(popup->_progressBar->value(), States(*popup));
    }
    ASSERT_FLOAT_EQ(popup->_progressBar->value(), 0.6f);
    // 0.6 of a bar at one bar a second after the 1.5 s wait.
    EXPECT_NEAR(Eng().time().time() - shown, 2.1, 2 * kFrame);
    for (const auto& [value, states] : seen) {
        // The limits are the steps as shares of the last one: 10 / 50 = 0.2 and 30 / 50 = 0.6. A
        // row counts as passed when the bar equals its share, so 0.6 exactly already reads CCN.
        const char* expected = value < 0.2f ? "NNN" : (value < 0.6f ? "CNN" : "CCN");
        EXPECT_EQ(states, expected) << "at " << value;
    }
    EXPECT_EQ(popup->_progressDesc->text, "[Event_StarCount 30]");
    EXPECT_EQ(popup->_rewardSteps[0]->color, popup->_completedColor);
    EXPECT_EQ(popup->_rewardSteps[2]->color, popup->_normalColor);
    EXPECT_TRUE(popup->_frontSeparators[1]->activeSelf());
    Step(20);
    EXPECT_FLOAT_EQ(popup->_progressBar->value(), 0.6f) << "stops at the count";
}

// The count of 70 lies past the last step, so the bar stops at 1.0 and the text at 50. The rows
// read R right after opening, while the gauge has yet to move, because a taken step does not wait
// for it.
TEST_F(PopupEventCountingTest, ATakenStepShowsTakenAtOnceAndACountPastTheLastStepStopsAtIt) {
    List(7, {10, 30, 50});
    Progress(7, 70, {{10, true}, {30, true}, {50, true}});
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(States(*popup), "RRR") << "taken before the gauge passes them";
    EXPECT_FALSE(popup->_lastRewardEffect->activeSelf());
    EXPECT_EQ(popup->_description->text, "[EventComplete {0}]");
    Step(80);
    EXPECT_FLOAT_EQ(popup->_progressBar->value(), 1.0f);
    EXPECT_EQ(popup->_progressDesc->text, "[Event_StarCount 50]");
}

// A list of steps laid over a number of slots, with the text expected from each slot in order,
// separated by spaces.
struct SlotCase {
    const char* name;
    std::vector<int> steps;
    int slots;
    const char* shown;  // per slot: the condition shown, "-" when hidden
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
};

class PopupEventCountingSlotsTest : public PopupEventCountingTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(PopupEventCountingSlotsTest, TheLastSlotAlwaysShowsTheLastStep) {
    // Set before the popup opens, so that the popup under test has this number of rows.
    slots = GetParam().slots;
    List(7, GetParam().steps);
    Progress(7, 0);
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    std::string shown;
    // Hidden rows must be written as "-" and not skipped: "10 - - 30" shows that the last step
    // sits in the fourth slot, which "10 30" would not.
    for (const auto& row : popup->_rewards) {
        if (!shown.empty()) shown += ' ';
        shown += row->gameObject().activeSelf() ? row->_conditions[0]->text : "-";
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Slots fill from the front, except that the last one is kept for the last step. Two steps in four
// slots leave the middle two hidden; six steps in four slots show 10, 20, 30 and 60, and 40 and 50
// get no row.
INSTANTIATE_TEST_SUITE_P(Steps, PopupEventCountingSlotsTest,
                         ::testing::Values(SlotCase{"Fewer", {10, 30}, 4, "10 - - 30"},
                                           SlotCase{"Same", {10, 30, 50}, 3, "10 30 50"},
                                           SlotCase{"More", {10, 20, 30, 40, 50, 60}, 4, "10 20 30 60"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no last step there is no total to measure the count of 5 against, so the gauge, its text
// and the rows are hidden while the rest of the popup still works.
TEST_F(PopupEventCountingTest, AnEventWithoutStepsHidesItsGauge) {
    List(7, {});
    Progress(7, 5);
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    Step(60);
    EXPECT_FALSE(popup->_progressBar->gameObject().activeSelf());
    EXPECT_EQ(States(*popup), "---");
    EXPECT_FALSE(popup->_progressDesc->gameObject().activeSelf());
    EXPECT_TRUE(popup->_ingObj->activeSelf()) << "the time left still shows";
}

// The clock stands one second past the event's end and almost a day before its close, the span in
// which claims are still accepted. A count of 12 reaches step 10 but not step 30.
TEST_F(PopupEventCountingTest, AClaimInTheRewardPeriodIsSentAndTheRowTurnsTakenWhenItsRewardCloses) {
    List(7, {10, 30, 50});
    Progress(7, 12);
    clock.now = ServerTimeFromEpochMilliseconds(kStart + kDay + 1000);  // ended, not closed
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_endObj->activeSelf());
    EXPECT_FALSE(popup->_ingObj->activeSelf());
    EXPECT_EQ(popup->_detailText1->text, "[EventCollectStarsEndDesc1 {0}]");
    Step(40);
    ASSERT_EQ(States(*popup), "CNN");

    // The button of an unreached row still takes the tap, so it is the popup that has to turn the
    // claim down, and it does so without sending a request.
    EXPECT_TRUE(popup->_rewards[1]->_requestRewardButton->Click());
    EXPECT_TRUE(server.Requests().empty()) << "a step not reached sends nothing";
    EXPECT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, (std::vector<std::uint8_t>{0x08, 0x07, 0x10, 0x0A}));
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Raw({0x08, 0x07, 0x10, 0x0A})));
    ASSERT_EQ(rewardPopups.size(), 1u);
    // The progress's map held no entry: with step 10 taken every entry is,
    // so the event counts as done.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"in-game 2 2 7 10", "in-game 2 0 7 50", "flush"}));
    EXPECT_EQ(States(*popup), "CNN") << "taken once its reward has been seen";
    // The answer alone leaves the row at C. The row, the sound and the delayed effect all follow
    // from closing the reward popup, which is why the state is compared on both sides of this
    // call.
    closeRewardPopup();
    EXPECT_EQ(States(*popup), "RNN");
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back(), (RecordingSounds::Played{"SOUND_EVENT_COMMON.Event_Reward_Check",
                                                             SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    EXPECT_FALSE(popup->_rewards[0]->_receiveEffect->activeSelf());
    Step(6);
    EXPECT_TRUE(popup->_rewards[0]->_receiveEffect->activeSelf()) << "0.35 s after the close";

    // Both the request count and the empty box list matter here: the tap is dropped silently,
    // neither sent again nor answered with a message.
    EXPECT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    EXPECT_EQ(server.Requests().size(), 1u) << "a second tap on a taken step does nothing";
    EXPECT_TRUE(BoxCodes().empty());
}

TEST_F(PopupEventCountingTest, AfterTheCloseAClaimIsRefusedWithoutARequestAndTheTimerHasStopped) {
    List(7, {10, 30});
    Progress(7, 12);
    // 1.5 s before the close, which the text shows as one whole second because the fraction is cut
    // off.
    clock.now = ServerTimeFromEpochMilliseconds(kStart + 2 * kDay - 1500);
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_rewardRemainTime->text, "reward 0d 00:00:01");
    EXPECT_TRUE(popup->TimerRunning());
    clock.now = ServerTimeFromEpochMilliseconds(kStart + 2 * kDay + 500);
    // Moving the clock changes nothing until frames run and the timer reads it again. It is then
    // 0.5 s past the close, and the text stops at zero instead of going negative.
    Step(20);
    EXPECT_EQ(popup->_rewardRemainTime->text, "reward 0d 00:00:00");
    EXPECT_FALSE(popup->TimerRunning());
    // Gives the gauge time to pass step 10, so that the refusal comes from the closed event and
    // not from a row that is still unreached.
    Step(30);
    EXPECT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::EVENT_INVALID_OPEN_TIME));
}

TEST_F(PopupEventCountingTest, APopupWithoutItsEventRefusesClaimsWithTheInvalidEventBox) {
    List(7, {10, 30}, "VirusRemoval");
    Progress(7, 12);
    auto* popup = OpenPopup<PopupEventVirusRemoval, PuxEventVirusRemovalContext>();
    ASSERT_NE(popup, nullptr);
    Step(40);
    // Two steps over three slots: 10 in the first, 30 in the last, and the middle one hidden.
    ASSERT_EQ(States(*popup), "C-N") << "the middle slot has no step";
    EXPECT_EQ(popup->_remainTime->text, "0d 23:59:59");
    EXPECT_EQ(popup->_detailText1->text, "[EventVirusRemovalDetail1 {0}]");
    // A list without the event: the popup's copy keeps its steps unbound.
    List(8, {10});
    // The popup still shows step 10 as reached from its own copy, but event 7 is gone from the
    // registry, so the claim ends in the invalid-event box before a request is made.
    EXPECT_TRUE(popup->_rewards[0]->_requestRewardButton->Click());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_THAT(BoxCodes(), ElementsAre(proto::EVENT_INVALID_EVENT_ID));
}

TEST_F(PopupEventCountingTest, TheStepTooltipIgnoresTapsWhileScalingAndClosesByItselfAfterThreeSeconds) {
    List(7, {10, 30, 50});
    Progress(7, 0);
    PopupEventCollectStars* popup = OpenCollectStars();
    ASSERT_NE(popup, nullptr);
    // Gives the row a known height for the check below: 100 plus a lift of 66.1 makes 166.1.
    popup->_rewards[2]->transform().SetPosition({5, 100, 0});
    EXPECT_TRUE(popup->_rewards[2]->_tooltipToggleButton->Click());
    PopupEventCollectStarsRewardTooltip* tooltip = nullptr;
    for (int i = 0; i < 10 && tooltip == nullptr; ++i) {
        Step();
        tooltip = stack->GetActivePopup<PopupEventCollectStarsRewardTooltip>();
    }
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->_message->text, "[EventCollectStarsRewardTooltip 50]");
    EXPECT_FLOAT_EQ(tooltip->_contents->position().y, 166.1f) << "the last step's lift";
    ASSERT_TRUE(tooltip->Scaling());
    // Called directly while the tooltip is still scaling in. The tap has to be dropped and not
    // kept for later, so the tooltip must still be there once the scaling is over.
    tooltip->OnExitButtonClicked();
    Step(10);
    EXPECT_FALSE(tooltip->Scaling());
    EXPECT_NE(stack->GetActivePopup<PopupEventCollectStarsRewardTooltip>(), nullptr) << "ignored while scaling in";
    // With the ten frames before, this makes 46, still short of the 3 s. The eight frames after it
    // cover the rest of the wait and the scale-out.
    Step(36);
    EXPECT_NE(stack->GetActivePopup<PopupEventCollectStarsRewardTooltip>(), nullptr) << "before 3 s";
    Step(8);  // past 3 s, then the 0.2 s scale-out
    EXPECT_EQ(stack->GetActivePopup<PopupEventCollectStarsRewardTooltip>(), nullptr);
}

}  // namespace
}  // namespace tavor::test
