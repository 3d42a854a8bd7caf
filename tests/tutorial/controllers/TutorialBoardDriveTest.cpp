/*
 * Checks the board-drive helpers mostly as plain arithmetic, with no running board: where a pill
 * is aimed, how far one stride takes it, how an overshoot is pulled back and how a mark is sized
 * over a run of cells. Positions count 1000 units to a cell, so cell (3,4) lies at (3000, 4000).
 * The last test snapshots, clears and restores the switches of a PuxGameLogic of its own.
 */
#include "tutorial/controllers/TutorialBoardDrive.h"

#include <gtest/gtest.h>

#include <ostream>

#include "rules/logic/PuxGameLogic.h"

namespace tavor {
namespace {

struct TargetRow {
    const char* name;
    proto::BlockType type;
    proto::RotationType rotation;
    engine::Vector2 expected;
    // gtest finds this by argument-dependent lookup and prints the row's name in a failure instead
    // of the struct's raw bytes.
    friend void PrintTo(const TargetRow& row, std::ostream* os) { *os << row.name; }
};

class PillDragTargetTest : public ::testing::TestWithParam<TargetRow> {};

// Destination (3,4): a one-cell pill aims at the cell itself, a two-cell
// pill half a cell further along its length.
TEST_P(PillDragTargetTest, AimsAlongThePillsLength) {
    const TargetRow& row = GetParam();
    EXPECT_EQ(PillDragTarget(Point{3, 4}, row.type, row.rotation), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PillDragTargetTest,
    ::testing::Values(TargetRow{"OneCell", proto::BLOCK_TYPE_PILL_ONE, proto::ROTATION_TYPE_90, {3000, 4000}},
                      TargetRow{"Lying0", proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_0, {3500, 4000}},
                      TargetRow{"Lying180", proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_180, {3500, 4000}},
                      TargetRow{"Standing90", proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_90, {3000, 4500}},
                      TargetRow{"Standing270", proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_270, {3000, 4500}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PillDragStrideTest, MovesSpeedCellsASecondTowardTheTarget) {
    // 2 cells a second for a quarter second: 500 units along (3, 4) / 5.
    const engine::Vector2 next = PillDragStride({0, 0}, {3000, 4000}, 2.0f, 0.25f);
    EXPECT_FLOAT_EQ(next.x, 300.0f);
    EXPECT_FLOAT_EQ(next.y, 400.0f);
    // Met: no move (no division by a zero length).
    EXPECT_EQ(PillDragStride({1000, 1000}, {1000, 1000}, 2.0f, 0.25f), (engine::Vector2{1000, 1000}));
}

TEST(PillDragStrideTest, AnOvershootIsClampedBetweenStartAndTarget) {
    const engine::Vector2 start{0, 0};
    const engine::Vector2 target{0, 2000};
    // 2 cells a second for half a second is 1000 units, so 1900 becomes 2900, 900 past the target.
    // The stride does not stop at its target; ClampBetween has to follow it.
    const engine::Vector2 past = PillDragStride({0, 1900}, target, 2.0f, 0.5f);
    EXPECT_GT(past.y, target.y);
    EXPECT_EQ(ClampBetween(past, start, target), target);
    // Either order of the bounds.
    EXPECT_EQ(ClampBetween({-5, 2500}, target, start), (engine::Vector2{0, 2000}));
}

TEST(PillDragStrideTest, TheDragPointIsTruncated) {
    // Truncation goes toward zero: -10.7 gives -10, where rounding down would give -11.
    EXPECT_EQ(TruncatedBoardPoint({1234.9f, -10.7f}), (Point{1234, -10}));
}

TEST(MarkOverCellsTest, ARunOfThreeDownIsNarrowAndTall) {
    // Three cells of 70 make 210. The width takes a factor of 1.35 and the height 1.2, whichever
    // way the run lies: 70 * 1.35 = 94.5 and 210 * 1.2 = 252. The centre is the midpoint of the
    // two end positions.
    const CellRunMark mark = MarkOverCells({5, 5}, {5, 7}, {100, 200}, {100, 340}, 1.0f, 1.0f, {70, 70});
    EXPECT_FLOAT_EQ(mark.size.x, 94.5f);
    EXPECT_FLOAT_EQ(mark.size.y, 252.0f);
    EXPECT_EQ(mark.centre, (engine::Vector2{100, 270}));
    // Lying, the same factors swap sides: 210 * 1.35 = 283.5, and 70 * 1.2 * 0.9 = 75.6 with the
    // second scale.
    const CellRunMark across = MarkOverCells({1, 10}, {3, 10}, {0, 0}, {140, 0}, 1.0f, 0.9f, {70, 70});
    EXPECT_FLOAT_EQ(across.size.x, 283.5f);
    EXPECT_FLOAT_EQ(across.size.y, 75.6f);
}

TEST(BoardEnableSwitchesTest, KeepsAndPutsBackEachSwitch) {
    PuxGameLogic logic;
    logic.EnableOnClick = false;
    logic.EnableBlockDrop = false;
    logic.EnableClearMission = false;
    const BoardEnableSwitches kept = BoardEnableSwitches::Of(logic);
    // Raised after the snapshot: clearing the switches lowers this flag too, though it is not one
    // of the eight that BoardEnableSwitches compares.
    logic.OnLaunchPill = true;
    SetAllBoardSwitchesOff(logic);
    EXPECT_FALSE(logic.OnLaunchPill);
    EXPECT_EQ(BoardEnableSwitches::Of(logic), (BoardEnableSwitches{false, false, false, false, false, false, false, false}));
    kept.ApplyTo(logic);
    EXPECT_FALSE(logic.EnableOnClick);
    EXPECT_TRUE(logic.EnableOnDrag);
    EXPECT_TRUE(logic.EnableOnSpwanPill);
    EXPECT_TRUE(logic.EnableOnLogicFixedUpdate);
    EXPECT_FALSE(logic.EnableBlockDrop);
    EXPECT_TRUE(logic.EnableAddCellData);
    EXPECT_TRUE(logic.EnableDraghThreshold);
    EXPECT_FALSE(logic.EnableClearMission);
    SetBoardEnableSwitches(logic, true);
    EXPECT_EQ(BoardEnableSwitches::Of(logic), BoardEnableSwitches{});
}

}  // namespace
}  // namespace tavor
