// Line and point breaking skills run frame by frame on game time over the
// board: telegraph effects first, the cells broken after the wait, one
// Skill record drained by the board.
#include <gtest/gtest.h>

#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;

class SkillLineTest : public SkillTest {
protected:
    void Start(engine::Task task) { manager->StartTask(std::move(task)); }
    // Break effects are not filtered out here. The cells are in the order the effects were shown,
    // which the tests rely on to check drawing order.
    std::vector<Point> EffectCells() {
        std::vector<Point> cells;
        for (const auto& s : skillEffects.shown) {
            const engine::Transform* t = s.object.Get();
            if (!t) continue;
            cells.push_back(board->GetBorderPosByScreenPos({t->position().x, t->position().y}));
        }
        return cells;
    }
};

// The corner is listed once, then two cells to the right and three upwards. The function is given
// no board, so cells beyond an edge are still in its result and have to be dropped by the skill
// that uses it.
TEST(LLineCellsTest, TheLRunsAlongTheRowAndUpTheColumn) {
    EXPECT_EQ(PuxSkillManager::LLineCells({4, 2}),
              (std::vector<Point>{{4, 2}, {5, 2}, {6, 2}, {4, 3}, {4, 4}, {4, 5}}));
}

TEST_F(SkillLineTest, LowestLinesBreakOnlyTheOccupiedRowsAfterTheWait) {
    // The lowest occupied row is two below the top; four rows asked.
    ReadyRows({"RBRB",
               "BRBR",
               "....",
               "....",
               "...."});
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 1001, 4, 0.4f));
    // Row 3 is the lowest occupied one and row 4 is the top, so only two of the four asked rows
    // exist. Each row has one effect, at column 4 / 2 = 2.
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 3}, {2, 4}}));
    EXPECT_EQ(skillEffects.shown[0].rewardType, 1001);
    EXPECT_EQ(skillEffects.shown[0].user, proto::CHARACTER_CODE_DR_01);
    // 0.38 s is 19 frames, one short of the 0.4 s wait, so the board must still be whole.
    auto records = RunAndCollect(0.38);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(Layout()[0], "RBRB");
    records = RunAndCollect(0.1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 8u);
    EXPECT_EQ(records[0]->breakTypeIdx, 1001);
    EXPECT_TRUE(records[0]->isPlayEffectOfSkill);
    // One more frame makes sure the queued record is drained before the layout is read.
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("....", "....", "....", "....", "...."));
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
}

TEST_F(SkillLineTest, LowestLinesFollowNewLinesThatArriveDuringTheWait) {
    ReadyRows({"....",
               "BRBR",
               "RBRB",
               "....",
               "...."});
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 3001, 2, 0.4f));
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 2}, {2, 3}}));
    Frames(5);
    // One new line arrives (the board counts it).
    manager->MultiRegenLine(1);
    Frame();
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 1}, {2, 2}})) << "the effects moved down one row";
    Frames(20);
    EXPECT_THAT(Layout(), ElementsAre("....", "BRBR", "....", "....", "....")) << "rows 1 and 2 broken, not 2 and 3";
}

// A second use while the first still waits: each breaks the rows it chose
// when it started, the first only its one row.
TEST_F(SkillLineTest, OverlappingLowestLineUsesEachBreakTheirOwnRows) {
    ReadyRows({"....",
               "BRBR",
               "RBRB",
               "....",
               "...."});
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 1001, 1, 0.4f));
    auto records = RunAndCollect(0.2);
    EXPECT_TRUE(records.empty());
    // Starts at 0.2 s, while row 2 is still standing, so this use chooses rows 2 and 3 and shares
    // row 2 with the first.
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 1001, 2, 0.4f));
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 2}, {2, 2}, {2, 3}})) << "one effect of the first, two of the second";
    records = RunAndCollect(0.25);
    ASSERT_EQ(records.size(), 1u);
    // If the second use could overwrite the rows of the first, this record would hold the eight
    // pieces of both rows.
    EXPECT_EQ(records[0]->data.size(), 4u) << "the first breaks its row only";
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("....", "BRBR", "....", "....", "...."));
    // The second break is due at 0.2 + 0.4 = 0.6 s. Row 2 went with the first break, so only the
    // four pieces of row 3 are left for it.
    records = RunAndCollect(0.2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 4u) << "the second's lower row is empty by now";
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("....", "....", "....", "....", "...."));
    EXPECT_FALSE(manager->IsEffectWatcherRunning());
}

TEST_F(SkillLineTest, LowestLinesBreakWhereTheRowsWentWhenTheServerPushesALine) {
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyRows({"....",
               "BRBR",
               "RBRB",
               "....",
               "...."});
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 3001, 2, 0.4f));
    Frames(5);
    // A line of empty cells pushes the board one row down.
    proto::GameNewLineSig line;
    // One entry for each of the four columns.
    for (int i = 0; i < 4; ++i) line.add_newlines()->set_blocktype(proto::BLOCK_TYPE_NONE);
    board->OnGameNewLineSig(line);
    EXPECT_EQ(manager->MultiRegenLine(), 1) << "the board counts the line into the manager's door";
    Frames(2);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 1}, {2, 2}}));
    // Here, unlike in the test that only raises the counter, the pieces really move, from rows 2
    // and 3 to rows 1 and 2. The check comes after 7 frames, well before the break at 20, so it
    // sees the pushed rows still whole.
    ASSERT_THAT(Layout(), ElementsAre("....", "....", "BRBR", "RBRB", "...."));
    Frames(20);
    EXPECT_THAT(Layout(), ElementsAre("....", "....", "....", "....", "....")) << "both moved rows broken";
}

TEST_F(SkillLineTest, LowestLinesWithNothingBreakableWaitAndQueueNothing) {
    // The wall is the only piece, and a row holding nothing breakable does not count as occupied.
    ReadyRows({"#..", "..."});
    Start(manager->BreakLowermostHLine(proto::CHARACTER_CODE_DR_01, 1001, 2, 0.4f));
    EXPECT_TRUE(skillEffects.shown.empty());
    EXPECT_TRUE(RunAndCollect(0.6).empty());
}

TEST_F(SkillLineTest, RandomColumnsAreDrawnFromTheVirusColumns) {
    test::StageMapBuilder b(6, 3);
    b.Virus(1, 0, proto::COLOR_TYPE_RED).Virus(1, 2, proto::COLOR_TYPE_BLUE).Virus(5, 1, proto::COLOR_TYPE_RED);
    b.Cell(3, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    ReadyMap(b.Build());
    // The candidates are columns 1 and 5: two viruses in column 1 count once, and the wood box
    // does not make column 3 a candidate. A draw of 1 takes column 5, then 0 takes column 1. Three
    // columns were asked for, but the draws stop when none are left, hence the bounds 2 and 1.
    Draws({1, 0});
    Start(manager->BreakRandomVLine(proto::CHARACTER_CODE_DR_01, 1002, 3, 0.25f));
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{5, 1}, {1, 1}})) << "drawing order, mid-height";
    auto records = RunAndCollect(0.3);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 3u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("......", "......", "...?.."));
    EXPECT_THAT(bounds, ElementsAre(2, 1));
}

TEST_F(SkillLineTest, TheLAtTheRightEdgeKeepsOnlyItsColumn) {
    ReadyRows({"...B",
               "...R",
               "..RB",
               "..BR"});
    // Candidates in column order: (2,0), (2,1), (3,0), ...; the third is drawn.
    Draws({2});
    // The third candidate is (3,0). On a board four wide, the L's cells at x = 4 and x = 5 fall
    // outside, which leaves the corner and the three cells above it: four pieces.
    Start(manager->BreakRandomLLine(proto::CHARACTER_CODE_DR_01, 1012, 0.45f));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    const engine::Vector2 corner = board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, {3, 0});
    EXPECT_FLOAT_EQ(skillEffects.shown[0].position.x, corner.x + 70.0f);
    EXPECT_FLOAT_EQ(skillEffects.shown[0].position.y, corner.y + 70.0f);
    auto records = RunAndCollect(0.5);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 4u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("....", "....", "..R.", "..B."));
}

TEST_F(SkillLineTest, RandomCellsWithEmptyOnesBreakAPieceFirst) {
    ReadyRows({"...",
               ".B.",
               "..."});
    // The first draw is among occupied cells only, and there is just one, so the virus at (1,1) is
    // certain to be hit. The second is among the 8 cells that remain of 9, and 3 lands on an empty
    // one.
    Draws({0, 3});
    Start(manager->BreakRandomPoint(proto::CHARACTER_CODE_DR_01, 1011, 2, true, 0.8f));
    ASSERT_EQ(skillEffects.shown.size(), 2u);
    EXPECT_EQ(EffectCells()[0], (Point{1, 1}));
    EXPECT_EQ(skillEffects.shown[0].colour, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(skillEffects.shown[1].colour, proto::COLOR_TYPE_GREEN) << "an empty cell's particle";
    EXPECT_THAT(bounds, ElementsAre(1, 8));
    auto records = RunAndCollect(0.9);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0]->isPlayEffect);
    Frame();
    EXPECT_EQ(Layout()[1], "...");
}

TEST_F(SkillLineTest, DoctorThirtyThreeShowsLateAndBreaksAtOnce) {
    ReadyRows({"R.",
               ".."});
    Draws({0});
    Start(manager->BreakRandomPoint(proto::CHARACTER_CODE_DR_33, 1011, 1, true, 0.8f));
    EXPECT_TRUE(skillEffects.shown.empty());
    // 80 frames pass without a break, twice the 0.8 s handed in. The effect and the record then
    // both arrive within the next five frames.
    EXPECT_TRUE(RunAndCollect(1.6).empty());
    auto records = RunAndCollect(0.1);
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_EQ(skillEffects.shown[0].colour, proto::COLOR_TYPE_NONE) << "no colouring for this doctor";
    ASSERT_EQ(records.size(), 1u);
}

TEST_F(SkillLineTest, RandomPiecesOf1003ShowOnlyTheirTelegraph) {
    ReadyRows({"R.B",
               ".Y."});
    // A drawn piece leaves the candidates. From (0,1), (1,0), (2,1) the draw of 0 takes (0,1), and
    // 1 then means (2,1) rather than (1,0). The yellow virus at (1,0) stays and prints as 'v'.
    Draws({0, 1});
    Start(manager->BreakRandomBlock(proto::CHARACTER_CODE_DR_01, 1003, 2, false, 0.21f));
    EXPECT_TRUE(skillEffects.shown.empty()) << "the wait comes first";
    auto records = RunAndCollect(0.3);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0]->isPlayEffect);
    EXPECT_EQ(records[0]->breakTypeIdx, 1003);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{0, 1}, {2, 1}}));
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("...", ".v."));
}

TEST_F(SkillLineTest, MostCommonColourVirusesBreakWithTheirStatuses) {
    test::StageMapBuilder b(3, 2);
    b.Rows({"BRB",
            "RBR"});
    b.Status(1, 1, proto::BLOCK_STATUS_ICE, 2);
    ReadyMap(b.Build());
    Draws({0, 0, 0});
    // Red and blue tie at three viruses each, and with these draws red is the colour taken. Five
    // are asked for but only three exist, so three effects are expected.
    Start(manager->BreakMostVirus(proto::CHARACTER_CODE_DR_01, 1026, 5, 0.2f));
    // 37 frames go by without an effect, although the wait handed in is only 0.2 s; the effects
    // and the break both fall in the 13 frames after them.
    auto records = RunAndCollect(0.74);
    EXPECT_TRUE(skillEffects.shown.empty());
    records = RunAndCollect(0.25);
    ASSERT_EQ(skillEffects.shown.size(), 3u);
    EXPECT_THAT(skillEffects.shiftColors, ElementsAre(3)) << "red's colour index";
    ASSERT_EQ(records.size(), 1u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("B.B", ".B.")) << "every red virus, the iced one too";
}

TEST_F(SkillLineTest, AllPillsBreakBothHalvesAndNothingElse) {
    test::StageMapBuilder b(4, 2);
    // Pills on the top row, where they rest.
    b.Pill(0, 1, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Cell(3, 1, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW);
    b.Virus(2, 1, proto::COLOR_TYPE_RED).Virus(0, 0, proto::COLOR_TYPE_BLUE);
    ReadyMap(b.Build());
    // The count is of halves, not of pills: two for the whole pill and one for the single half at
    // (3,1). The break record below has one entry for each of them.
    ASSERT_EQ(manager->FindDeployPillCount(), 3);
    Start(manager->BreakAllPill(30018, 0.0f));
    EXPECT_TRUE(SkillRecords().empty()) << "a wait of 0 still waits a frame";
    auto records = RunAndCollect(0.04);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 3u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("..R.", "B..."));
}

TEST_F(SkillLineTest, TheTLineDoesNothing) {
    ReadyRows({"R.", ".."});
    Start(manager->BreakRandomTLine(proto::CHARACTER_CODE_DR_01, 3, 3, 0.5f));
    EXPECT_TRUE(RunAndCollect(0.6).empty());
    EXPECT_TRUE(skillEffects.shown.empty());
}

}  // namespace
}  // namespace tavor::testing
