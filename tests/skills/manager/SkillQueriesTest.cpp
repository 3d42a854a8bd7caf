// The board queries of the skills over boards laid out from text rows.
#include <gtest/gtest.h>

#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;

class SkillQueriesTest : public SkillTest {};

// A bare braced list has no type inside EXPECT_EQ; passing it through here makes it a vector of
// points.
std::vector<Point> Cells(const std::vector<Point>& v) { return v; }

TEST_F(SkillQueriesTest, BlockFieldKeepsWindowsWithNoMoreVirusesThanTheLastKept) {
    // Windows of 2 × 2 along the one row of windows: 3, 1 and 2 viruses.
    ReadyRows({"RR.R",
               "R..R"});
    // The window at x = 0 holds 3 viruses and is kept. The one at x = 1 holds 1, no more than 3,
    // and is kept too. The one at x = 2 holds 2, more than the last kept, and is dropped.
    const auto windows = manager->FindBreachbleBlockField(2, 2);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(windows[1], Cells({{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
}

TEST_F(SkillQueriesTest, MostVirusColourTiesGoToTheColourMetFirst) {
    // Column order meets the red one at (0, 0) first.
    ReadyRows({"BRB",
               "RBR"});
    // Rows are written top first, so the last string is row 0. Each colour has three viruses here,
    // and the query also leaves the winner's cells in the point list, column by column.
    EXPECT_EQ(manager->FindMostVirusBlock(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(manager->ListBreachablePoint(), Cells({{0, 0}, {1, 1}, {2, 0}}));
    // Blue now leads by one.
    ReadyRows({"BRB",
               "BBR"});
    EXPECT_EQ(manager->FindMostVirusBlock(), proto::COLOR_TYPE_BLUE);
}

TEST_F(SkillQueriesTest, LockedVirusesCountForNoColourAndLeaveTheExceptionQueryToGimmicks) {
    test::StageMapBuilder b(3, 1);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Cell(2, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    ReadyMap(b.Build());
    // The stage loader keeps no lock on a virus without its lock piece.
    BlockAt(0, 0)->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED);
    EXPECT_EQ(manager->FindMostVirusBlock(), proto::COLOR_TYPE_NONE);
    EXPECT_TRUE(manager->ListBreachablePoint().empty());
    // The query both returns the pieces and refills the point list, which the colour query had
    // left empty. The locked virus at (0, 0) appears in neither.
    const BlockList found = manager->FindBreachableBlockPoint_SkillException(false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->blockData.blockType, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    EXPECT_EQ(manager->ListBreachablePoint(), Cells({{2, 0}}));
}

TEST_F(SkillQueriesTest, BrickSearchAlsoFindsVirusesInsideBricks) {
    test::StageMapBuilder b(3, 1);
    b.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_BRICK);
    b.Virus(1, 0, proto::COLOR_TYPE_RED).Status(1, 0, proto::BLOCK_STATUS_VIRUS_BRICK, 1);
    b.Virus(2, 0, proto::COLOR_TYPE_BLUE);
    ReadyMap(b.Build());
    const std::vector<proto::BlockType> bricks{proto::BLOCK_TYPE_GIMMICK_BRICK};
    // The red virus is found through its brick status although only NONE is asked for; the plain
    // blue one at (2, 0) is not found.
    const BlockList found = manager->FindBlocks(&bricks, {proto::BLOCK_STATUS_NONE});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->blockData.blockType, proto::BLOCK_TYPE_GIMMICK_BRICK);
    EXPECT_EQ(found[1]->blockData.blockType, proto::BLOCK_TYPE_VIRUS);
    // A null type list, like the empty one below, matches nothing rather than everything.
    EXPECT_TRUE(manager->FindBlocks(nullptr, {proto::BLOCK_STATUS_NONE}).empty());
    const std::vector<proto::BlockType> none;
    EXPECT_TRUE(manager->FindBreakableBlocks(&none, {proto::BLOCK_STATUS_NONE}).empty());
}

TEST_F(SkillQueriesTest, ALoneAsteroidMakesItsRowTheLowestLine) {
    ReadyRows({"....",
               "....",
               "....",
               "...."});
    EXPECT_EQ(manager->FindLowerMostLine(false, false), -1);
    auto asteroid = std::make_shared<PuxGameBlock>();
    asteroid->blockData.blockType = proto::BLOCK_TYPE_SPECIAL_ASTEROID;
    // The asteroid lies in its own cell data and not among the board's blocks, so the search has
    // to look there as well.
    Logic().AsteroidCellData.At(1, 2).block = asteroid;
    EXPECT_EQ(manager->FindLowerMostLine(false, false), 2);
    EXPECT_EQ(manager->FindLowerMostLine(true, false), 2);
    // With the second flag set, the same asteroid in row 2 gives the row below it.
    EXPECT_EQ(manager->FindLowerMostLine(false, true), 1);
}

TEST_F(SkillQueriesTest, LowestLinesAndColumnsFollowTheirScanOrders) {
    test::StageMapBuilder b(4, 4);
    b.Rows({"....",
            "R...",
            "..B.",
            "...."});
    b.Status(0, 2, proto::BLOCK_STATUS_ICE, 1);
    ReadyMap(b.Build());
    EXPECT_EQ(manager->FindLowerMostLine(false, false), 1);
    EXPECT_EQ(manager->FindLowerMostLine(false, true), 0);
    // Only status-free viruses count for the virus-only form.
    EXPECT_EQ(manager->FindLowerMostLine(true, true), 2);
    // This is a different method from the one above; the names differ in the case of one letter.
    // The blue virus in row 1 is lower but has no ice, so the iced red one in row 2 decides.
    EXPECT_EQ(manager->FindLowermostLine({proto::BLOCK_TYPE_VIRUS}, {proto::BLOCK_STATUS_ICE}), 2);
}

TEST_F(SkillQueriesTest, HorizontalCandidatesTakeOneNewRowPerColumn) {
    ReadyRows({"RBR.",
               "BRB.",
               "RBR."});
    manager->FindBreakHorizontalLine();
    // Column 0 gives row 0, column 1 finds that row already listed and gives row 1, and column 2
    // gives row 2.
    EXPECT_THAT(manager->ListHorizontalLine(), ElementsAre(0, 1, 2));
    ReadyRows({"....",
               "RRB."});
    manager->FindBreakHorizontalLine();
    // Columns 0 to 2 meet nothing but row 0, so the first lists it and the others add nothing.
    EXPECT_THAT(manager->ListHorizontalLine(), ElementsAre(0));
}

TEST_F(SkillQueriesTest, VerticalCandidatesPreferVirusColumns) {
    test::StageMapBuilder b(4, 2);
    b.Virus(1, 0, proto::COLOR_TYPE_RED).Cell(3, 1, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    ReadyMap(b.Build());
    manager->FindBreakVerticalLine(true);
    // The virus in column 1 is enough here, so the box in column 3 is left out; without the flag
    // both columns are listed.
    EXPECT_THAT(manager->ListVerticalLine(), ElementsAre(1));
    manager->FindBreakVerticalLine(false);
    EXPECT_THAT(manager->ListVerticalLine(), ElementsAre(1, 3));
}

TEST_F(SkillQueriesTest, GimmickSearchWithPriorityTopsUpWithViruses) {
    test::StageMapBuilder b(3, 2);
    b.Virus(0, 0, proto::COLOR_TYPE_RED).Virus(1, 1, proto::COLOR_TYPE_BLUE).Virus(2, 0, proto::COLOR_TYPE_RED);
    b.Status(2, 0, proto::BLOCK_STATUS_ICE, 1);
    ReadyMap(b.Build());
    const std::vector<proto::BlockStatus> ice{proto::BLOCK_STATUS_ICE};
    manager->FindGimmickBlock(&ice, 3, true);
    // The iced virus comes first although it is in the last column. The free viruses then fill the
    // list up to 3, in column order.
    EXPECT_EQ(manager->ListBreachablePoint(), Cells({{2, 0}, {0, 0}, {1, 1}}));
    manager->FindGimmickBlock(&ice, 3, false);
    EXPECT_EQ(manager->ListBreachablePoint(), Cells({{2, 0}}));
}

TEST_F(SkillQueriesTest, ATwoCellPillIsMetInBothItsCells) {
    test::StageMapBuilder b(3, 2);
    b.Pill(0, 1, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Cell(2, 0, proto::BLOCK_TYPE_GIMMICK_WALL);
    ReadyMap(b.Build());
    EXPECT_EQ(manager->FindDeployPillCount(), 2);
    const BlockList pieces = manager->FindBreachableBlocks(false);
    ASSERT_EQ(pieces.size(), 2u) << "the wall is no skill-breakable piece";
    // Both cells hold the same piece, so code that acts on each entry meets the pill twice.
    EXPECT_EQ(pieces[0], pieces[1]);
    const BlockList withBlanks = manager->FindBreachableBlocks(true);
    // Of the six cells the wall alone is left out. The two pill cells keep their places among
    // three null entries.
    ASSERT_EQ(withBlanks.size(), 5u);
    EXPECT_EQ(withBlanks[0], nullptr) << "(0, 0) is empty";
    manager->FindBreachableBlockPoint(true);
    EXPECT_EQ(manager->ListBreachablePoint(), Cells({{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}}));
}

TEST_F(SkillQueriesTest, WithoutABoardQueriesAnswerNothing) {
    // No map has been made ready in this test, so each query has to notice the absent board before
    // it reads a cell.
    EXPECT_EQ(manager->FindLowerMostLine(false, false), -1);
    EXPECT_EQ(manager->FindDeployPillCount(), 0);
    EXPECT_TRUE(manager->FindBreachableBlocks(true).empty());
    EXPECT_EQ(manager->FindMostVirusBlock(), proto::COLOR_TYPE_NONE);
}

}  // namespace
}  // namespace tavor::testing
