// Burning skills over the board: telegraphs, the burn, the wait, one Skill
// record without the skill's per-piece break effect.
#include <gtest/gtest.h>

#include "skills/manager/PuxSkillFunctionInfo.h"

#include <limits>
#include <ostream>

#include "skills/manager/SkillEffectsRecorder.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;

using SkillBurnTest = SkillTaskTest;

// One burn of a two-row band: the scripted draw, the candidate row that draw stands for, the
// telegraphed rows from top to bottom, and the one cell that must burn. The drawn row is used for
// messages alone; the checks rest on the other fields.
struct BandCase {
    std::int32_t draw;
    std::int32_t drawnRow;
    std::vector<std::int32_t> rows;
    Point broken;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row when a case
    // fails; without it the parameter would show up as raw bytes.
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << "candidate row " << c.drawnRow; }
};

class SkillBurnBandTest : public SkillBurnTest, public ::testing::WithParamInterface<BandCase> {};

// Row strings run from top to bottom, so with eight of them the last is row 0, ".B...." is row 3
// and "..R..." is row 5. The draw is an index into these candidates in ascending order, not a row
// number.
TEST_P(SkillBurnBandTest, TheBandStartsAtTheDrawnCandidateRow) {
    // Candidate rows 0, 3 and 5, one piece each.
    ReadyRows({"......",
               "......",
               "..R...",
               "......",
               ".B....",
               "......",
               "......",
               "R....."});
    const BandCase& c = GetParam();
    // The block is fetched before the burn, while its cell still holds it; its ID is compared with
    // the record afterwards.
    const BlockPtr broken = BlockAt(c.broken.x, c.broken.y);
    // The draw has to be scripted before Start, because the task picks its row and shows its first
    // effects inside that call, with no frame run in between.
    Draws({c.draw});
    Start(manager->BreakRandomAdjacentHLine(proto::CHARACTER_CODE_DR_01, 1013, 2, false, 1.3f));
    std::vector<Point> telegraphs;
    // A row's telegraph is reported in the middle column, the board width halved and rounded down:
    // 6 gives column 3 here, and a width of 3 gives column 1 in the next test.
    for (const std::int32_t row : c.rows) telegraphs.push_back({3, row});
    EXPECT_EQ(EffectCells(), telegraphs) << "row " << c.drawnRow;
    EXPECT_EQ(EffectCells(true), (std::vector<Point>{c.broken})) << "the burn follows in the same step";
    // These two runs bracket the wait of 1.3 s: nothing may break up to 1.28 s, and the record
    // must be there by 1.32 s.
    EXPECT_TRUE(RunAndCollect(1.28).empty());
    const auto records = RunAndCollect(0.04);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->data.size(), 1u);
    EXPECT_EQ(records[0]->data[0].id, broken->ID);
    EXPECT_EQ(records[0]->breakTypeIdx, 1013);
    EXPECT_FALSE(records[0]->isPlayEffectOfSkill) << "the burning effects stand in for the break effects";
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
    // The single scripted draw covered the whole skill. Another random pick in the task would
    // raise this count.
    EXPECT_EQ(unscriptedDraws, 0);
}

// A band of two reaches down from the drawn row: row 3 gives 3 and 2, row 5 gives 5 and 4. Row 0
// has nothing below it, so the band moves up to rows 1 and 0 to stay on the board.
INSTANTIATE_TEST_SUITE_P(Candidates, SkillBurnBandTest,
                         ::testing::Values(BandCase{0, 0, {1, 0}, {0, 0}}, BandCase{1, 3, {3, 2}, {1, 3}},
                                           BandCase{2, 5, {5, 4}, {2, 5}}));

// The "#" piece does not make its row a candidate, so the band falls back to the bottom of the
// board without a draw: three rows are 2, 1 and 0. Five rows do not fit into a height of 4, and
// that call shows no effect at all.
TEST_F(SkillBurnTest, TheBandWithoutCandidatesTakesTheBottomRowsAndTooTallABandNone) {
    ReadyRows({"#..",
               "...",
               "...",
               "..."});
    Start(manager->BreakRandomAdjacentHLine(proto::CHARACTER_CODE_DR_01, 1027, 3, true, 1.3f));
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{1, 2}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(bounds.empty()) << "nothing to draw from";
    // Running 1.4 s takes the first task past its 1.3 s wait, and the effects are then cleared, so
    // what is checked last can come from the second call alone.
    EXPECT_TRUE(RunAndCollect(1.4).empty());
    skillEffects.shown.clear();
    Start(manager->BreakRandomAdjacentHLine(proto::CHARACTER_CODE_DR_01, 1027, 5, true, 1.3f));
    EXPECT_TRUE(skillEffects.shown.empty());
}

// Row 0 is empty, so the two lowest occupied rows are 1 and 2. The order under test is cut-in
// wait, telegraph with one sound, burning effects per piece, and last the break with a single
// record.
TEST_F(SkillBurnTest, LowestRowsTelegraphAfterTheCutInThenBurnAndBreakCompletely) {
    test::StageMapBuilder b(3, 4);
    b.Rows({"R..",
            ".B.",
            "B.R",
            "..."});
    // The second number gives the ice two layers. Breaking the piece completely therefore takes
    // three hits, which the record must list for this one block.
    b.Status(1, 2, proto::BLOCK_STATUS_ICE, 2);
    ReadyMap(b.Build());
    const BlockPtr iced = BlockAt(1, 2);
    Start(manager->BreakBurnLowerHLine(proto::CHARACTER_CODE_DR_01, 1028, 2, true, 1.1f));
    // A frame counts as 0.02 s here: 36 frames are 0.72 s, short of the 0.75 s wait, and two more
    // make 0.76 s, just past it.
    Frames(36);
    EXPECT_TRUE(skillEffects.shown.empty()) << "0.75 s pass first in single play";
    EXPECT_TRUE(sound.requests.empty());
    Frames(2);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{1, 1}, {1, 2}}));
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0], (RecordingPuxSound::Request{SOUND_GAME_PUX::Skill_FireQuillo_Break,
                                                             SOUND_DATA_TYPE::EffectSingle, SOUND_PLAY_TYPE::Once}));
    // The burning effects trail the telegraph by about 0.4 s: they are absent after 19 more frames
    // and present after 21.
    Frames(19);
    EXPECT_TRUE(EffectCells(true).empty());
    Frames(2);
    EXPECT_EQ(EffectCells(true), (std::vector<Point>{{0, 1}, {2, 1}, {1, 2}}))
        << "removeOnce burns the iced virus too";
    // The 1.1 s passed to the skill count from the burning effects, not from the start: no record
    // after another 1.06 s, one within the next 0.06 s.
    EXPECT_TRUE(RunAndCollect(1.06).empty());
    const auto records = RunAndCollect(0.06);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Hits(*records[0], *iced), 3) << "two for the ice, one for the virus";
    EXPECT_EQ(records[0]->breakTypeIdx, 1028);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("R..", "...", "...", "..."));
}

// The row number is fixed when the skill starts. The new line shifts the board down by one, so
// RBRB leaves row 2 for row 1 and BRBR takes its place; the telegraph follows the shift, while the
// break still hits row 2 and so removes BRBR.
TEST_F(SkillBurnTest, LowestRowsInVersusFollowANewLineAndBreakTheRowsAsListed) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyRows({"....",
               "BRBR",
               "RBRB",
               "....",
               "...."});
    Start(manager->BreakBurnLowerHLine(proto::CHARACTER_CODE_DR_01, 3030, 1, true, 0.45f));
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 2}})) << "no cut-in wait in versus play";
    Frames(2);
    proto::GameNewLineSig line;
    // Four empty entries, one for each column of this board, move the pieces down without adding
    // any.
    for (int i = 0; i < 4; ++i) line.add_newlines()->set_blocktype(proto::BLOCK_TYPE_NONE);
    board->OnGameNewLineSig(line);
    Frames(2);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 1}})) << "the telegraph moved down with the board";
    ASSERT_THAT(Layout(), ElementsAre("....", "....", "BRBR", "RBRB", "...."));
    // The line has to arrive after the telegraph and before the burn. In versus play that gap is
    // short: the burning effects are there eight frames after the start, against about 0.4 s in
    // single play.
    Frames(4);
    EXPECT_EQ(EffectCells(true).size(), 4u);
    RunAndCollect(0.5);
    EXPECT_THAT(Layout(), ElementsAre("....", "....", "....", "RBRB", "....")) << "row 2 as listed";
}

// Five columns are asked for, but viruses stand only in columns 1 and 3. Draw 1 of two takes
// column 3, draw 0 of the remaining one takes column 1, and the skill stops there. The box in
// column 4 does not make its column a candidate, so it survives.
TEST_F(SkillBurnTest, RandomColumnsBurnEveryCellOfTheDrawnVirusColumns) {
    test::StageMapBuilder b(5, 3);
    b.Virus(1, 0, proto::COLOR_TYPE_RED).Virus(3, 2, proto::COLOR_TYPE_BLUE);
    b.Cell(1, 2, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX).Cell(4, 1, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    ReadyMap(b.Build());
    Draws({1, 0});
    Start(manager->BreakBurnRandomVLines(proto::CHARACTER_CODE_DR_01, 1029, 5, true, 0.8f));
    EXPECT_THAT(bounds, ElementsAre(2, 1)) << "only the virus columns are candidates";
    // The columns are already drawn when Start returns; only their telegraphs wait for the cut-in
    // time.
    EXPECT_TRUE(skillEffects.shown.empty());
    Frames(38);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{3, 1}, {1, 1}}));
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0].key, SOUND_GAME_PUX::Skill_FireBrisa_Break);
    Frames(21);
    EXPECT_EQ(EffectCells(true).size(), 2u) << "the viruses burn; the box gets no burning effect";
    RunAndCollect(0.85);
    EXPECT_THAT(Layout(), ElementsAre(".....", "....?", ".....")) << "the box in column 1 too";
}

// The L is column 2 with four pieces and row 0 with three. They share the corner (2, 0), which
// must be listed once: 4 + 3 - 1 = 6. The piece at (4, 1) lies outside both arms and stays.
TEST_F(SkillBurnTest, TheBigLBurnsItsRowAndColumnOnce) {
    ReadyRows({"..R..",
               "..B..",
               "..R.B",
               "..BRB"});
    Start(manager->BreakBurnBigLLine(proto::CHARACTER_CODE_DR_01, 1032, 1, true, 1.1f));
    Frames(38);
    ASSERT_EQ(skillEffects.shown.size(), 2u);
    // The column's effect comes first with param 1 and the row's second with param 2. Only the
    // first plays a sound, so the pair is heard once.
    EXPECT_EQ(skillEffects.shown[0].param, 1);
    EXPECT_EQ(skillEffects.shown[1].param, 2);
    EXPECT_TRUE(scaled.extras[0].playSound);
    EXPECT_FALSE(scaled.extras[1].playSound);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 2}, {2, 0}}));
    auto records = RunAndCollect(1.6);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 6u) << "the corner once";
    Frame();
    EXPECT_THAT(Layout(), ElementsAre(".....", ".....", "....B", "....."));
}

// Three columns from column 3 would run past the right edge of a board five wide, so columns 3 and
// 4 alone are burned, together with rows 0 to 2. The effects are still sized for the full three.
TEST_F(SkillBurnTest, TheBigLAtTheRightEdgeListsTheColumnsOnTheBoardAndScalesItsEffects) {
    ReadyRows({".....",
               ".....",
               "...RB",
               "...BR"});
    Start(manager->BreakBurnBigLLine(proto::CHARACTER_CODE_DR_01, 3034, 3, true, 0.45f));
    Frames(38);
    ASSERT_EQ(skillEffects.shown.size(), 2u);
    const engine::Vector2 column = Centre({3, 2});
    const engine::Vector2 row = Centre({2, 0});
    // The effect is moved from the centre of its first column by 35 for each further one: (3 - 1)
    // * 35 = 70. The row effect moves up in the same way, and the area of size 2 further down
    // gives 35.
    EXPECT_FLOAT_EQ(skillEffects.shown[0].position.x, column.x + 70.0f);
    EXPECT_FLOAT_EQ(skillEffects.shown[1].position.y, row.y + 70.0f);
    EXPECT_FLOAT_EQ(scaled.extras[0].scale, 3.0f);
    const engine::Transform* effect = skillEffects.shown[0].object.Get();
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->localScale.x, 3.0f);
    EXPECT_FLOAT_EQ(effect->localScale.z, 1.0f);
    RunAndCollect(1.0);
    EXPECT_THAT(Layout(), ElementsAre(".....", ".....", ".....", "....."));
}

TEST_F(SkillBurnTest, TheBigLWithoutABreakablePieceEndsQuietly) {
    ReadyRows({"#..", "..."});
    Start(manager->BreakBurnBigLLine(proto::CHARACTER_CODE_DR_01, 1032, 2, true, 1.1f));
    EXPECT_TRUE(RunAndCollect(2.0).empty());
    EXPECT_TRUE(skillEffects.shown.empty());
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
}

// Targets made of a first tier alone: viruses without a status. With no such virus on the board
// the area skill has nothing to aim at, which the last area test relies on.
PuxSkillManager::BurnAreaTargets VirusTargets() {
    PuxSkillManager::BurnAreaTargets t;
    t.character = proto::CHARACTER_CODE_DR_02;
    t.firstTypes = {proto::BLOCK_TYPE_VIRUS};
    t.firstStatuses = {proto::BLOCK_STATUS_NONE};
    return t;
}

// The pills stand still while the cut-in's state holds the board.
class SkillBurnAreaTest : public SkillBurnTest {
protected:
    // The rows are set up first and the state is changed afterwards. If the board were not held,
    // pills above a burned gap could drop and expected layouts with full rows over empty cells
    // would not stand.
    void ReadyFrozen(const std::vector<std::string>& rows) {
        ReadyRows(rows);
        playInfo->SetGameState(GameState::Skill);
    }
};

// The virus at (3, 2) has no room above or to its right, so the 2 by 2 area takes columns 2 and 3
// and rows 1 and 2. Its lower left cell is (2, 1), and half a step of 35 from there is the middle
// where the ball lands.
TEST_F(SkillBurnAreaTest, TheAreaAtTheTopRightCornerReachesLeftAndDown) {
    ReadyFrozen({"rr.R",
                 "rrrr",
                 "rrrr"});
    Start(manager->BreakBurnRandomArea(VirusTargets(), 1033, 2, true, 1.1f));
    // The 1.8 s wait is bracketed again: 89 frames are 1.78 s, 91 are 1.82 s.
    Frames(89);
    EXPECT_TRUE(skillEffects.shown.empty()) << "1.8 s pass first in single play";
    Frames(2);
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    const engine::Vector2 corner = Centre({2, 1});
    const engine::Vector2 target{corner.x + 35.0f, corner.y + 35.0f};
    EXPECT_EQ(skillEffects.shown[0].param, 0);
    EXPECT_EQ(skillEffects.shown[0].user, proto::CHARACTER_CODE_DR_02);
    EXPECT_FALSE(scaled.extras[0].playSound) << "silent in single play";
    const engine::Transform* ball = skillEffects.shown[0].object.Get();
    ASSERT_TRUE(ball);
    EXPECT_FLOAT_EQ(ball->localScale.x, 1.0f);
    EXPECT_LT(ball->position().x, target.x - 100.0f) << "flying in from the start offset";
    // The flight takes about half a second. After 23 more frames the ball is still the only
    // effect; after 27 it rests on the target and the impact effect with param 1 has followed.
    Frames(23);
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    Frames(4);
    EXPECT_NEAR(ball->position().x, target.x, 0.01f);
    EXPECT_NEAR(ball->position().y, target.y, 0.01f);
    ASSERT_GE(skillEffects.shown.size(), 2u);
    EXPECT_FALSE(skillEffects.shown[1].breakEffect);
    EXPECT_EQ(skillEffects.shown[1].param, 1);
    EXPECT_FALSE(scaled.extras[1].playSound);
    auto records = RunAndCollect(1.2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 3u) << "the target and two pills; one cell is empty";
    EXPECT_FALSE(records[0]->isPlayEffectOfSkill);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("pp..", "pp..", "pppp"));
}

// A wall count of 2 takes the two top rows, 4 and 3, out of play. From the virus at (2, 2) an area
// of three then fits to the left and down, columns 0 to 2 and rows 0 to 2, leaving column 3.
TEST_F(SkillBurnAreaTest, InVersusTheWallRowsAreLeftOutOfTheArea) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyFrozen({"rrrr",
                 "rrrr",
                 "rrRr",
                 "rrrr",
                 "rrrr"});
    manager->Counters().RegenLineGimmickWall = 2;
    Start(manager->BreakBurnRandomArea(VirusTargets(), 3035, 3, true, 0.45f));
    ASSERT_EQ(skillEffects.shown.size(), 1u) << "no cut-in wait in versus play";
    EXPECT_TRUE(scaled.extras[0].playSound) << "sound in versus play";
    const engine::Transform* ball = skillEffects.shown[0].object.Get();
    ASSERT_TRUE(ball);
    // The ball grows with the area: 0.5 + 0.25 * 3 = 1.25 here, and size 2 in the corner test
    // gives 0.5 + 0.25 * 2 = 1.
    EXPECT_FLOAT_EQ(ball->localScale.x, 0.5f + 0.75f);
    RunAndCollect(1.2);
    EXPECT_THAT(Layout(), ElementsAre("pppp", "pppp", "...p", "...p", "...p")) << "from the target down and left";
}

// With three rows and a wall count of 2, the virus in row 2 stands among the wall rows. The area
// shrinks to its own cell although a size of three was asked for.
TEST_F(SkillBurnAreaTest, InVersusATargetAmongTheWallRowsBurnsAlone) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyFrozen({"..R.",
                 "rrrr",
                 "rrrr"});
    manager->Counters().RegenLineGimmickWall = 2;
    Start(manager->BreakBurnRandomArea(VirusTargets(), 3035, 3, true, 0.45f));
    auto records = RunAndCollect(1.2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 1u);
    EXPECT_THAT(Layout(), ElementsAre("....", "pppp", "pppp"));
}

// The skill info's character and first tier choose the target.
TEST_F(SkillBurnAreaTest, TheSkillInfosPriorityChoosesTheTarget) {
    ReadyFrozen({"rr.R",
                 "rrrr",
                 "rrrr"});
    auto info = std::make_shared<PuxSkillFunctionInfo>();
    info->character = proto::CHARACTER_CODE_DR_02;
    info->skillType = PuxSkillFunctionInfo::SkillType::Target;
    // The priority is absent until it is emplaced, so this must come before its fields are filled.
    info->targetPriority.emplace();
    info->targetPriority->firstTypes = {proto::BLOCK_TYPE_VIRUS};
    info->targetPriority->firstStatuses = {proto::BLOCK_STATUS_NONE};
    Start(manager->BreakBurnRandomArea(std::shared_ptr<const PuxSkillFunctionInfo>(info), 1033, 2, true, 1.1f));
    // Four seconds cover the whole run in single play: 1.8 s of cut-in, about 0.5 s of flight and
    // the 1.1 s burn.
    auto records = RunAndCollect(4.0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 3u);
    Frame();
    ASSERT_FALSE(skillEffects.shown.empty());
    EXPECT_EQ(skillEffects.shown[0].user, proto::CHARACTER_CODE_DR_02);
    EXPECT_THAT(Layout(), ElementsAre("pp..", "pp..", "pppp"));
}

// Two ways to have no target: an empty info pointer ends without leaving a watcher running, and a
// board of pills without a virus shows no effect and gives no record even after 3 s, well beyond
// the cut-in wait.
TEST_F(SkillBurnAreaTest, TheAreaWithoutSkillInfoOrTargetDoesNothing) {
    ReadyFrozen({"rr", "rr"});
    // The empty pointer is spelled with its full type so that the call picks the overload taking
    // skill info.
    Start(manager->BreakBurnRandomArea(std::shared_ptr<const PuxSkillFunctionInfo>{}, 1033, 2, true, 1.1f));
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
    Start(manager->BreakBurnRandomArea(VirusTargets(), 1033, 2, true, 1.1f));
    EXPECT_TRUE(RunAndCollect(3.0).empty());
    EXPECT_TRUE(skillEffects.shown.empty());
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
}

}  // namespace
}  // namespace tavor::testing

namespace tavor::testing {
namespace {

// Fills in just the type and the value, the two fields these cases vary; the rest of the row keeps
// its protobuf defaults.
gameproto::SkillBaseData ServerRow(std::int32_t rewardType, float value) {
    gameproto::SkillBaseData row;
    row.set_rewardtype(rewardType);
    row.set_rewardvalue(value);
    return row;
}

// Amounts from the server reach the tasks clamped: a huge one covers the
// board at most, NaN none.
TEST_F(SkillBurnTest, ServerAmountsBeyondTheBoardOrNaNAreSafe) {
    ReadyRows({"R.B",
               ".B.",
               "B.R"});
    struct Case {
        std::int32_t code;
        float value;
        std::int32_t num;
    };
    // 3.0e10 is above the largest 32-bit integer, 2147483647, so it becomes that maximum, its
    // negative becomes the minimum, and NaN becomes 0. Converting such floats directly would be
    // undefined behaviour in C++, so the clamp has to come before the conversion.
    const Case cases[] = {{1032, 3.0e10f, std::numeric_limits<std::int32_t>::max()},
                          {1029, -3.0e10f, std::numeric_limits<std::int32_t>::min()},
                          {1022, std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        // Emptied in each round so that started[0] is the task of the current case.
        started.clear();
        SkillAction action = manager->FindSkill(proto::CHARACTER_CODE_DR_01, ServerRow(c.code, c.value));
        ASSERT_TRUE(action) << c.code;
        action();
        ASSERT_EQ(started.size(), 1u) << c.code;
        EXPECT_EQ(started[0].num, c.num) << c.code;
        // Gives the task time to play out before the next case starts on the same board.
        RunAndCollect(2.5);
    }
    EXPECT_THAT(Layout(), ElementsAre("...", "...", "...")) << "the big L took every row and column";
}

}  // namespace
}  // namespace tavor::testing
