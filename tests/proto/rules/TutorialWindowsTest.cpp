/*
 * Checks which tutorials may start, which count as done when the table is built, and how their
 * lines and replay list are read. Stage bounds are parsed from table text, then compared with the
 * player's stage; that result enters IsTutorialEligible through the entry state, next to the
 * action condition. The remaining cases cover single table readings, most of them with values on
 * both sides of a limit.
 */
#include "proto/rules/TutorialWindows.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(TutorialWindowsTest, ParsesStageBounds) {
    struct Case {
        const char* text;
        std::optional<StageId> expected;
    };
    // Unlike a map id, a bound must have exactly three numeric parts and a main index above 0.
    // Anything else, such as "0", means that there is no bound.
    const Case cases[] = {
        {"0", std::nullopt},        {"", std::nullopt},          {"1-5", std::nullopt},
        {"1-5-0-2", std::nullopt},  {"1-a-0", std::nullopt},     {"1-0-0", std::nullopt},
        {"5-10-2", StageId{5, 10, 2}}, {"1-1-0", StageId{1, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseStageBound(c.text), c.expected) << c.text;
}

TEST(TutorialWindowsTest, StageWindow) {
    const auto b = ParseStageBound("5-10-2");
    const auto e = ParseStageBound("1-20-0");
    struct Case {
        std::optional<StageId> begin, end, stage;
        bool hasHighest;
        bool passes;
    };
    // Stages compare by main index first, then map type, then sub index. Against 5-10-2, stage
    // 1-11-0 passes because 11 is above 10, while 1-10-3 fails on its map type before the sub
    // index is looked at. Both ends are inclusive: 1-20-0 passes the end bound 1-20-0, and 1-20-1
    // doesn't.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, false, true},
        {b, std::nullopt, StageId{5, 10, 1}, true, false},
        {b, std::nullopt, StageId{5, 10, 2}, true, true},
        {b, std::nullopt, StageId{1, 10, 3}, true, false},  // map type below the bound's
        {b, std::nullopt, StageId{1, 11, 0}, true, true},
        {b, std::nullopt, std::nullopt, true, false},
        {std::nullopt, e, StageId{1, 20, 0}, true, true},
        {std::nullopt, e, StageId{1, 20, 1}, true, false},
        {std::nullopt, e, StageId{1, 21, 0}, true, false},
        // A new player passes every window that begins at main index 1.
        {ParseStageBound("1-1-0"), ParseStageBound("1-3-0"), std::nullopt, false, true},
        {ParseStageBound("1-1-0"), std::nullopt, std::nullopt, true, false},
    };
    int i = 0;
    for (const auto& c : cases) EXPECT_EQ(StageWindowPasses(c.begin, c.end, c.stage, c.hasHighest), c.passes) << i++;
}

TEST(TutorialWindowsTest, EligibilitySteps) {
    // The sign of the id selects the rule. Zero asks for nothing, a negative id passes only while
    // that tutorial is not done, and a positive id fails until it is done.
    EXPECT_TRUE(PrerequisitePasses(0, true, false));
    EXPECT_TRUE(PrerequisitePasses(-20091, true, false));
    EXPECT_FALSE(PrerequisitePasses(-20091, true, true));
    EXPECT_FALSE(PrerequisitePasses(20091, true, false));
    EXPECT_TRUE(PrerequisitePasses(77777, false, false));  // names no row

    EXPECT_TRUE(RepeatRulePasses(false, 0, 3));
    EXPECT_FALSE(RepeatRulePasses(false, 1, 1));
    EXPECT_FALSE(RepeatRulePasses(true, 0, 0));

    proto::TutorialBaseData row;
    // An empty row sets no action condition, so it passes without a flag or a count.
    EXPECT_TRUE(CheckNeedActoinCondition(false, 0, row));
    row.set_needactioncondition(6);
    row.set_needactionconditionlower(1);
    // The flag is required once a condition is set; a count of 5 can't make up for it.
    EXPECT_FALSE(CheckNeedActoinCondition(false, 5, row));
    EXPECT_TRUE(CheckNeedActoinCondition(true, 5, row));  // Higher 0: the count is ignored
    row.set_needactionconditionhigher(3);
    // The upper limit is inclusive: 3 passes and 4 fails.
    EXPECT_TRUE(CheckNeedActoinCondition(true, 3, row));
    EXPECT_FALSE(CheckNeedActoinCondition(true, 4, row));

    TutorialEntryState state;
    EXPECT_FALSE(IsTutorialEligible(row, state));
    // Forced alone is enough here, although the window, flag and count are all still unset.
    state.forced = true;
    EXPECT_TRUE(IsTutorialEligible(row, state));
    // Resetting the state drops forced, so the next result comes from the ordinary conditions. The
    // row still holds the limits 1 to 3 from above, and a count of 2 lies between them.
    state = {};
    state.windowPasses = true;
    state.needFlagOn = true;
    state.needCount = 2;
    EXPECT_TRUE(IsTutorialEligible(row, state));
}

TEST(TutorialWindowsTest, TableReadings) {
    proto::TutorialBaseData flag;
    flag.set_eventconditiontype(proto::TUTORIAL_EVENT_CONDITION_TYPE_FLAG_INGAME_CLEAR);
    flag.set_stagelvconditionstart("0");
    // A start of "0" is no bound, so the flag row is complete even at stage 0. With "1-5-0" it is
    // complete from main index 5 on.
    EXPECT_TRUE(IsCompletedAtBuild(flag, 0));
    flag.set_stagelvconditionstart("1-5-0");
    EXPECT_FALSE(IsCompletedAtBuild(flag, 4));
    EXPECT_TRUE(IsCompletedAtBuild(flag, 5));
    // The same row under another condition type isn't completed at build, even though stage 5
    // still reaches its start.
    flag.set_eventconditiontype(proto::TUTORIAL_EVENT_CONDITION_TYPE_WORLD_MAP_STAY);
    EXPECT_FALSE(IsCompletedAtBuild(flag, 5));

    EXPECT_TRUE(IsKnownCondition(1000));
    EXPECT_FALSE(IsKnownCondition(20));
    EXPECT_EQ(StageSourceFor(101), TutorialStageSource::BoardInPlay);
    EXPECT_EQ(StageSourceFor(7), TutorialStageSource::StageReadyPopup);
    EXPECT_EQ(StageSourceFor(15), TutorialStageSource::HighestStage);
    EXPECT_EQ(StageSourceFor(8), TutorialStageSource::None);

    proto::TutorialDetailBaseData line;
    // Both an empty key and the key "0" mean that the line has no text to show.
    EXPECT_FALSE(IsShownLine(line));
    line.set_tutorialmsgkey("0");
    EXPECT_FALSE(IsShownLine(line));
    line.set_tutorialmsgkey("Tut_1");
    EXPECT_TRUE(IsShownLine(line));
    line.set_time(2.5f);
    EXPECT_TRUE(LineClosesByItself(line));
    EXPECT_EQ(TutorialPageLabel("Tut_Img", 2), "Tut_Img_2");
}

TEST(TutorialWindowsTest, ReplayList) {
    std::vector<proto::TutorialBaseData> rows(4);
    rows[0].set_tutorialreplay(1);
    rows[0].set_tutorialtype(3);
    rows[1].set_tutorialreplay(1);
    rows[1].set_tutorialtype(1);
    rows[1].set_eventid(proto::TUTORIAL_EVENT_KEY_AUTO_MULTI_PLAY);
    rows[2].set_tutorialtype(1);
    rows[3].set_tutorialreplay(2);
    rows[3].set_tutorialtype(2);
    // Row 2 has no replay value and is dropped in both lists. The rest are ordered by tutorial
    // type, not by table position: row 3 (type 2) comes before row 0 (type 3). Row 1 appears only
    // when the flag is true, and its type 1 then puts it first. The lists point into rows, so the
    // vector must not grow or go away while they are in use.
    const auto locked = TutorialReplayList(rows, false);
    ASSERT_EQ(locked.size(), 2u);
    EXPECT_EQ(locked[0], &rows[3]);
    const auto open = TutorialReplayList(rows, true);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[0], &rows[1]);
}

}  // namespace
}  // namespace tavor
