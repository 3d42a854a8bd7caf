#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateDropCell.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;
using ADD = PuxGameLogic::ADDCELL_TYPE;

class MotionServices : public RulesServices {
public:
    bool OnTutorial() const override { return tutorial; }
    bool tutorial = false;
};

// A 7 × 12 board with no stage blocks; pills travel at 0.5 s per row.
class PuxGameBlockMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto map = std::make_shared<MapInfo>();
        map->width = 7;
        map->height = 12;
        map->rule.pillMoveLineTime = 0.5f;
        logic.Init(map, 1);
        logic.UpdateResult().Clear();
    }

    BlockPtr Pill(Point main, proto::RotationType rot = proto::ROTATION_TYPE_0,
                  proto::BlockType type = proto::BLOCK_TYPE_PILL_TWO) {
        auto b = std::make_shared<PuxGameBlock>();
        b->Init(logic);
        b->blockData.blockType = type;
        b->blockData.rotType = rot;
        b->blockData.colorType1 = proto::COLOR_TYPE_RED;
        b->blockData.colorType2 = proto::COLOR_TYPE_BLUE;
        b->SetCell(main);
        b->blockState.MoveType(MOVE::MOVE);
        logic.ListUseBlock().push_back(b);
        return b;
    }
    BlockPtr Wall(Point cell) {
        auto b = std::make_shared<PuxGameBlock>();
        b->Init(logic);
        b->blockData.blockType = proto::BLOCK_TYPE_GIMMICK_WALL;
        b->SetCell(cell);
        EXPECT_TRUE(logic.AddCellData(b, ADD::BLOCK_IN_STARTMAP));
        return b;
    }
    // Steps until the block is STOP, at most `limit` steps; the count taken.
    int StepsUntilStop(const BlockPtr& b, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            logic.OnFixedUpdate(0.02f);
            if (b->blockState.MoveType() == MOVE::STOP) return i;
        }
        return -1;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> Records() { return test::RecordsOf<T>(logic); }

    MotionServices services;
    PuxGameLogic logic{&services};
};

TEST(PuxGameBlockMotionStepTest, SpeedFormulaRoundsHalfToEvenAndClampsNonsense) {
    struct Case {
        float dt, lineTime, down, up, capsule;
        std::int32_t units;
    };
    const Case cases[] = {
        {0.02f, 0.5f, 0, 0, 0, 40},          // one row in 25 steps
        {0.02f, 8.0f, 0, 0, 0, 2},           // v = 2.5 exactly
        {0.02f, 5.71428537f, 0, 0, 0, 4},    // v = 3.5 exactly
        {0.02f, 0.5f, 1.0f, 0, 0, 20},       // slowed to half
        {0.02f, 0.5f, 0, 0.5f, 0.5f, 80},    // skill and capsule speed-ups add
        {0.02f, 1.0e6f, 0, 0, 0, 0},         // below half a unit (the step adds the one unit)
        {0.0f, 0.5f, 0, 0, 0, 0},
        {0.02f, 0.0f, 0, 0, 0, 1 << 24},     // no travel time: as far as the board allows
        {0.02f, -0.5f, 0, 0, 0, 0},          // never backwards
        {0.0f, 0.0f, 0, 0, 0, 0},            // 0 / 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PuxGameBlock::MoveStepUnits(c.dt, c.lineTime, c.down, c.up, c.capsule), c.units)
            << "dt " << c.dt << " T " << c.lineTime;
    }
}

TEST_F(PuxGameBlockMotionTest, PillTravelsFortyUnitsAStepAndAtLeastOneUnit) {
    auto pill = Pill(Point(2, 0));
    const Point start = pill->position;
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, start.y + 40);
    EXPECT_EQ(pill->position.x, start.x);
    for (int i = 0; i < 24; ++i) logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, 1000);
    EXPECT_EQ(pill->GetCurMainCell(), Point(2, 1));

    logic.MapData()->rule.pillMoveLineTime = 1.0e6f;
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, 1001);
}

TEST_F(PuxGameBlockMotionTest, PlaySessionGivesTheStageAndTheCapsuleSpeedUp) {
    RecordingPlaySession session;
    session.mapData = std::make_shared<MapInfo>();
    session.mapData->rule.pillMoveLineTime = 0.25f;  // the play's stage, not the logic's copy
    session.capsuleSpeedUp = 1.0f;
    logic.SetPlaySession(&session);
    auto pill = Pill(Point(2, 0));
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, 160);
    session.mapData.reset();  // no stage in the session: the logic's own
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, 160 + 80);
}

TEST_F(PuxGameBlockMotionTest, LargeAsteroidStopsPillsUnderEveryCellItCovers) {
    auto asteroid = std::make_shared<PuxGameBlock>();
    asteroid->Init(logic);
    asteroid->blockData.blockType = proto::BLOCK_TYPE_SPECIAL_ASTEROID;
    asteroid->blockData.size = Point(2, 2);
    asteroid->SetCell(Point(2, 5));
    ASSERT_TRUE(logic.AddCellData(asteroid, ADD::BLOCK_IN_STARTMAP));
    // Under the anchor column and under the other column alike.
    for (const std::int32_t column : {2, 3}) {
        auto pill = Pill(Point(column, 0), proto::ROTATION_TYPE_0, proto::BLOCK_TYPE_PILL_ONE);
        ASSERT_GT(StepsUntilStop(pill), 0) << column;
        EXPECT_EQ(pill->GetCurMainCell(), Point(column, 4)) << column;
    }
}

TEST_F(PuxGameBlockMotionTest, PillLandsOnTheLastRowAfterItsLandingDelay) {
    struct Case {
        const char* name;
        bool rotate;
        bool tutorial;
        int minSteps, maxSteps;  // steps from arrival to registration
    };
    // 0.2 s is ten steps of 0.02 s; a rotation holds for a second (50 steps);
    // during a tutorial the pill registers in the step after it arrived.
    const Case cases[] = {{"plain", false, false, 10, 12}, {"rotated", true, false, 50, 52}, {"tutorial", false, true, 1, 1}};
    for (const auto& c : cases) {
        SetUp();
        services.tutorial = c.tutorial;
        auto pill = Pill(Point(3, 10));
        int arrived = -1;
        for (int i = 1; i <= 100 && arrived < 0; ++i) {
            logic.OnFixedUpdate(0.02f);
            if (pill->blockState.MoveType() == MOVE::LANDING) arrived = i;
        }
        ASSERT_GT(arrived, 0) << c.name;
        EXPECT_EQ(pill->position.y, 11000) << c.name;
        if (c.rotate) pill->blockState.OnRotationEvent();
        const int steps = StepsUntilStop(pill, 200);
        EXPECT_GE(steps, c.minSteps) << c.name;
        EXPECT_LE(steps, c.maxSteps) << c.name;
        EXPECT_EQ(logic.MainCellData.At(3, 11).block, pill) << c.name;
        EXPECT_EQ(logic.MainCellData.At(4, 11).block, pill) << c.name;
        EXPECT_EQ(std::count(logic.ListBlock().begin(), logic.ListBlock().end(), pill), 1) << c.name;
        services.tutorial = false;
    }
}

TEST_F(PuxGameBlockMotionTest, MovableBlockRegistersWithoutDelayAndHorizontalPillStopsOnItsRightColumn) {
    // A bubble (movable, not a pill) registers the step it arrives.
    auto bubble = std::make_shared<PuxGameBlock>();
    bubble->Init(logic);
    bubble->blockData.blockType = proto::BLOCK_TYPE_VIRUS;
    bubble->blockData.colorType1 = proto::COLOR_TYPE_RED;
    bubble->blockData.statusInfoList->push_back({proto::BLOCK_STATUS_BUBBLE, 0});
    bubble->SetCell(Point(0, 11));
    logic.ListUseBlock().push_back(bubble);
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(bubble->blockState.MoveType(), MOVE::STOP);
    EXPECT_EQ(logic.MainCellData.At(0, 11).block, bubble);

    // The cell straight ahead of the left half is free, the right one is not.
    Wall(Point(5, 6));
    auto pill = Pill(Point(4, 2));
    ASSERT_GT(StepsUntilStop(pill), 0);
    EXPECT_EQ(pill->GetCurMainCell(), Point(4, 5));
    EXPECT_EQ(logic.MainCellData.At(4, 5).block, pill);
    EXPECT_EQ(logic.MainCellData.At(5, 5).block, pill);
}

TEST_F(PuxGameBlockMotionTest, RegisteredPillMovesOnWhenTheRowAheadEmpties) {
    auto wall = Wall(Point(1, 8));
    auto pill = Pill(Point(1, 3), proto::ROTATION_TYPE_90);  // upright: cells (1, 3) and (1, 2)
    ASSERT_GT(StepsUntilStop(pill), 0);
    EXPECT_EQ(pill->GetCurMainCell(), Point(1, 7));
    EXPECT_EQ(logic.MainCellData.At(1, 6).block, pill);

    // Stays put while the row ahead is held.
    logic.UpdateResult().Clear();
    const Point rest = pill->position;
    for (int i = 0; i < 5; ++i) logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position, rest);
    EXPECT_TRUE(Records<PuxUpdateDropCell>().empty());

    logic.EmptyCellData(proto::BLOCK_TYPE_GIMMICK_WALL, Point(1, 8));
    logic.OnFixedUpdate(0.02f);
    const auto drops = Records<PuxUpdateDropCell>();
    ASSERT_EQ(drops.size(), 2u);  // one per cell it held, main cell first
    EXPECT_EQ(drops[0]->blockInfo.posy(), 7);
    EXPECT_EQ(drops[0]->blockInfo.uid(), pill->ID);
    EXPECT_FALSE(logic.MainCellData.At(1, 7).block);
    EXPECT_FALSE(logic.MainCellData.At(1, 6).block);
    EXPECT_EQ(pill->blockState.MoveType(), MOVE::MOVE);
    EXPECT_EQ(pill->position.y, rest.y + 40);

    ASSERT_GT(StepsUntilStop(pill), 0);
    EXPECT_EQ(pill->GetCurMainCell(), Point(1, 11));
}

TEST_F(PuxGameBlockMotionTest, BlockInsideOccupiedCellsGoesBackToTheNearestFreeRow) {
    Wall(Point(3, 6));
    Wall(Point(3, 5));
    auto one = Pill(Point(3, 6), proto::ROTATION_TYPE_0, proto::BLOCK_TYPE_PILL_ONE);
    logic.UpdateResult().Clear();
    EXPECT_FALSE(one->IsOverlapCellPos());
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(one->position.y, 4000);
    EXPECT_EQ(logic.MainCellData.At(3, 4).block, one);
    const auto adds = Records<PuxUpdateAddCell>();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]->data[0].blockInfo.posy(), 4);

    // An upright pill with no place left ends at -500, unregistered.
    SetUp();
    Wall(Point(0, 0));
    Wall(Point(0, 1));
    auto upright = Pill(Point(0, 1), proto::ROTATION_TYPE_90);
    EXPECT_FALSE(upright->OverlapCellData());
    EXPECT_EQ(upright->position.y, -500);
    EXPECT_NE(logic.MainCellData.At(0, 0).block, upright);
}

TEST_F(PuxGameBlockMotionTest, LandingInTakenCellsFailsWithoutListingTheBlock) {
    // No row of the pill's column has room, so it cannot be put back.
    for (std::int32_t y = 0; y <= 10; ++y) Wall(Point(2, y));
    auto pill = Pill(Point(2, 11));
    logic.OnFixedUpdate(0.02f);
    ASSERT_EQ(pill->blockState.MoveType(), MOVE::LANDING);
    // Something else is written into the pill's cells while it waits.
    auto intruder = std::make_shared<PuxGameBlock>();
    intruder->Init(logic);
    intruder->blockData.blockType = proto::BLOCK_TYPE_VIRUS;
    intruder->SetCell(Point(3, 11));
    ASSERT_TRUE(logic.AddCellData(intruder, ADD::BLOCK_SPAWNED));
    for (int i = 0; i < 20; ++i) logic.OnFixedUpdate(0.02f);

    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_FAIL);
    EXPECT_NE(pill->blockState.MoveType(), MOVE::STOP);
    EXPECT_EQ(std::count(logic.ListBlock().begin(), logic.ListBlock().end(), pill), 0);
    EXPECT_FALSE(logic.MainCellData.At(2, 11).block);
}

TEST_F(PuxGameBlockMotionTest, UprightPillResting_WithItsLowerHalfOffTheBoardFails) {
    Wall(Point(4, 1));
    auto pill = Pill(Point(4, 0), proto::ROTATION_TYPE_270);
    ASSERT_GT(StepsUntilStop(pill), 0);
    EXPECT_EQ(logic.MainCellData.At(4, 0).block, pill);
    EXPECT_EQ(logic.MainCellData.At(4, 0).linkData, Point(4, -1));
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_FAIL);
}

TEST_F(PuxGameBlockMotionTest, TwoLandingsInOneStepLeaveTheMaskSwitchOff) {
    auto a = Pill(Point(0, 11));
    auto b = Pill(Point(3, 11));
    logic.OnFixedUpdate(0.02f);  // both LANDING
    bool sawSwitch = false;
    for (int i = 0; i < 15; ++i) {
        logic.OnFixedUpdate(0.02f);
        sawSwitch = sawSwitch || logic.switchMask;
    }
    EXPECT_EQ(a->blockState.MoveType(), MOVE::STOP);
    EXPECT_EQ(b->blockState.MoveType(), MOVE::STOP);
    EXPECT_FALSE(sawSwitch);

    // One landing alone leaves it on for the rest of that step.
    auto c = Pill(Point(5, 11), proto::ROTATION_TYPE_0, proto::BLOCK_TYPE_PILL_ONE);
    for (int i = 0; i < 15 && !sawSwitch; ++i) {
        logic.OnFixedUpdate(0.02f);
        sawSwitch = logic.switchMask;
    }
    EXPECT_TRUE(sawSwitch);
    EXPECT_EQ(c->blockState.MoveType(), MOVE::STOP);
}

TEST_F(PuxGameBlockMotionTest, ShellRunsToTheSideTurnsAndStopsAtTheOtherSide) {
    auto shell = std::make_shared<PuxGameBlock>();
    shell->Init(logic);
    shell->blockData.blockType = proto::BLOCK_TYPE_HELP_SHELL;
    shell->position = Point(0, 5000);
    shell->IsShellMoving(true);
    logic.ListMovingShell().push_back(shell);

    std::int32_t furthest = 0;
    int steps = 0;
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(shell->position.x, 200);
    for (steps = 1; steps < 200 && shell->IsShellMoving(); ++steps) {
        logic.OnFixedUpdate(0.02f);
        furthest = std::max(furthest, shell->position.x);
    }
    EXPECT_FALSE(shell->IsShellMoving());
    EXPECT_EQ(shell->position.x, 0);
    EXPECT_GE(furthest, 6000);
    // Out 6000 units and back at 200 a step, with one step spent at each turn.
    EXPECT_NEAR(steps, 61, 2);
}

TEST_F(PuxGameBlockMotionTest, ShellTurnsAtAWallAndDelayedCheckCountsDownByTheFixedStep) {
    Wall(Point(3, 5));
    auto shell = std::make_shared<PuxGameBlock>();
    shell->Init(logic);
    shell->blockData.blockType = proto::BLOCK_TYPE_HELP_SHELL;
    shell->position = Point(0, 5000);
    shell->IsShellMoving(true);
    logic.ListMovingShell().push_back(shell);
    std::int32_t furthest = 0;
    for (int i = 0; i < 100 && shell->IsShellMoving(); ++i) {
        logic.OnFixedUpdate(0.02f);
        furthest = std::max(furthest, shell->position.x);
        if (shell->ShellMovingInverse()) break;
    }
    EXPECT_TRUE(shell->ShellMovingInverse());
    EXPECT_LT(furthest, 3000);

    // A timer of 0.05 s runs out in the third step whatever dt the logic gets.
    auto wall = logic.MainCellData.At(3, 5).block;
    wall->SetAutoBreakCheckTimer(0.05f);
    logic.OnFixedUpdate(1.0f);
    logic.OnFixedUpdate(1.0f);
    EXPECT_TRUE(wall->IsAutoBreak);
    logic.OnFixedUpdate(1.0f);
    EXPECT_FALSE(wall->IsAutoBreak);
    EXPECT_EQ(wall->AutoBreakCheckTimer, 0.0f);
}

// The sweep of delayed checks is skipped while it has nothing to do; a check
// armed on a block that sits in the grid all along (no grid change) still
// counts down and clears.
TEST_F(PuxGameBlockMotionTest, ACheckArmedOnAnIdleBoardStillRuns) {
    auto wall = Wall(Point(2, 7));
    for (int i = 0; i < 5; ++i) logic.OnFixedUpdate(0.02f);
    const PuxGameBlock* held = std::as_const(logic.MainCellData).At(2, 7).block.get();
    ASSERT_EQ(held, wall.get());
    wall->SetAutoBreakCheckTimer(0.05f);
    logic.OnFixedUpdate(0.02f);
    EXPECT_GT(wall->AutoBreakCheckTimer, 0.0f);
    EXPECT_LT(wall->AutoBreakCheckTimer, 0.05f);
    for (int i = 0; i < 5; ++i) logic.OnFixedUpdate(0.02f);
    EXPECT_FALSE(wall->IsAutoBreak);
    EXPECT_EQ(wall->AutoBreakCheckTimer, 0.0f);
    // Armed again after the sweep went idle once more.
    wall->SetAutoBreakCheckTimer(0.05f);
    for (int i = 0; i < 5; ++i) logic.OnFixedUpdate(0.02f);
    EXPECT_FALSE(wall->IsAutoBreak);
}

TEST_F(PuxGameBlockMotionTest, NextCellChainTest) {
    auto pill = Pill(Point(2, 5));
    pill->SetCell(Point(2, 5));
    ASSERT_TRUE(logic.AddCellData(pill, ADD::BLOCK_SPAWNED));
    EXPECT_TRUE(pill->IsNextCellEnableChain(7));  // both cells ahead empty

    auto other = std::make_shared<PuxGameBlock>();
    other->Init(logic);
    other->blockData.blockType = proto::BLOCK_TYPE_VIRUS;
    other->chainID = 7;
    other->SetCell(Point(3, 6));
    ASSERT_TRUE(logic.AddCellData(other, ADD::BLOCK_SPAWNED));
    EXPECT_TRUE(pill->IsNextCellEnableChain(7));
    EXPECT_FALSE(pill->IsNextCellEnableChain(8));
}

}  // namespace
}  // namespace tavor
