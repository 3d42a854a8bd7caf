#include "board/pieces/pill/PuxDragWalk.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/pieces/BoardFixture.h"
#include "rules/Define.h"
#include "board/pieces/pill/PuxGameBlockPillObj.h"

namespace tavor::testing {
namespace {

using MT = PuxGameBlockState::MOVE_TYPE;

// Records the launches a dragged launcher pill asks for and lets the board
// pieces treat them as done (the view leaves the launcher).
class RecordingLaunch : public IPuxPillLaunchBoard {
public:
    explicit RecordingLaunch(PuxGameBoardPieces& board) : _board(board) {}
    PuxGameBaseObj* EventLaunch(PuxGameBaseObj& obj, Point pointPosition) override {
        if (_board.SpawnBlockObj() != &obj) return nullptr;
        launches.push_back(pointPosition);
        _board.SpawnBlockObj(nullptr);
        PuxDragWalk(obj).SetLaunchPos(pointPosition);
        return &obj;
    }
    bool IsNoPassMode() const override { return noPass; }
    std::vector<Point> launches;
    bool noPass = false;

private:
    PuxGameBoardPieces& _board;
};

class DragWalkTest : public BoardTest {
protected:
    void TearDown() override {
        Define::PassInOrder = true;
        Define::PassInFixed = true;
        BoardTest::TearDown();
    }
    PuxGameBlockPillObj* Pill(proto::BlockType type, Point pos, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        auto* view = dynamic_cast<PuxGameBlockPillObj*>(View(Model(type, pos, rot)));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Fixed steps of the piece: its obstruction timer runs.
    static void Hold(PuxGameBaseObj& obj, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) obj.OnFixedUpdate(0.02f);
    }
};

TEST_F(DragWalkTest, AFingerAheadOnAnEmptyBoardIsReachedWithoutObstruction) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    PuxDragWalk walk(*pill);
    EXPECT_EQ(walk.GetEnablePos({2000, 4000}, false, true), Point(2000, 4000));
    EXPECT_FALSE(pill->IsObstructed.Value());
    EXPECT_FALSE(pill->IsArrowShown());
    // Sideways and ahead at once.
    EXPECT_EQ(walk.GetEnablePos({4000, 3000}, false, true), Point(4000, 3000));
    // Never behind the piece.
    EXPECT_EQ(walk.GetEnablePos({1000, 0}, false, true), Point(1000, 1000));
}

TEST_F(DragWalkTest, WithoutPassingAnObstacleEndsTheWalkAtTheLastFreePosition) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    Occupy({2, 3});
    PuxDragWalk walk(*pill);
    EXPECT_EQ(walk.GetEnablePos({2000, 5000}, false, false), Point(2000, 2000));
    EXPECT_TRUE(pill->IsObstructed.Value());
    EXPECT_EQ(pill->ObstructedTargetPos, Point(2, 5));
    // The lag of three cells shows the pass arrow and holds the pill.
    EXPECT_TRUE(pill->IsArrowShown());
    EXPECT_EQ(pill->Block()->blockState.MoveType(), MT::PASS_WAIT);
    EXPECT_FLOAT_EQ(pill->arrowTr->localEulerAngles.z, 0.0f) << "straight ahead";
}

TEST_F(DragWalkTest, AnObstacleIsPassedOnceHeldLongerThanTheMinimumTime) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    Occupy({2, 3});
    PuxDragWalk walk(*pill);
    EXPECT_EQ(walk.GetEnablePos({2000, 5000}, false, true), Point(2000, 2000));
    EXPECT_TRUE(pill->IsObstructed.Value());
    // The drag moves the piece to what the walk gave.
    pill->Block()->position = Point(2000, 2000);
    Hold(*pill, 0.1f);
    // The same target keeps the timer running.
    EXPECT_EQ(walk.GetEnablePos({2000, 5000}, false, true), Point(2000, 2000));
    EXPECT_GT(pill->ObstructedTimer, 0.05f);
    Hold(*pill, 0.15f);
    ASSERT_GT(pill->ObstructedTimer, Define::MinObstaclePassTime);
    pill->IsCheckPass(false);
    EXPECT_EQ(walk.GetEnablePos({2000, 5000}, false, true), Point(2000, 5000));
    EXPECT_FALSE(pill->IsObstructed.Value());
    EXPECT_TRUE(pill->IsCheckPass());
}

TEST_F(DragWalkTest, ANewTargetCellRestartsTheHold) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    Occupy({2, 3});
    PuxDragWalk walk(*pill);
    walk.GetEnablePos({2000, 5000}, false, true);
    pill->Block()->position = Point(2000, 2000);
    Hold(*pill, 0.1f);
    walk.GetEnablePos({2000, 6000}, false, true);
    EXPECT_TRUE(pill->IsObstructed.Value());
    EXPECT_EQ(pill->ObstructedTargetPos, Point(2, 6));
    EXPECT_FLOAT_EQ(pill->ObstructedTimer, 0.0f);
}

TEST_F(DragWalkTest, AnOccupiedCellSlidesThePieceAlongItsRow) {
    // A finger ahead and to the side past a block: the piece slides along
    // its row toward the finger instead of stopping where it stands.
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    Occupy({3, 2});
    PuxDragWalk walk(*pill);
    EXPECT_EQ(walk.GetEnablePos({4000, 2000}, false, false), Point(2447, 1000));
    std::int32_t posY = 0;
    EXPECT_TRUE(walk.IsEnableBlockIntoX(2, 2, 2, posY));
    EXPECT_EQ(posY, 2000);
    EXPECT_FALSE(walk.IsEnableBlockIntoX(2, 3, 2, posY));
    Point at;
    EXPECT_FALSE(walk.IsEnableBlockIntoCell({3, 2}, at));
    EXPECT_TRUE(walk.IsEnableBlockIntoCell({2, 2}, at));
    EXPECT_EQ(at, Point(2000, 2000));
}

TEST_F(DragWalkTest, LegalRangesByShape) {
    PuxGameBlockPillObj* flat = Pill(proto::BLOCK_TYPE_PILL_TWO, {2500, 1000});
    PuxGameBlockPillObj* upright = Pill(proto::BLOCK_TYPE_PILL_TWO, {2000, 500}, proto::ROTATION_TYPE_90);
    PuxGameBlockPillObj* one = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    EXPECT_EQ(PuxDragWalk(*flat).GetEnableIntoBoardPos({9000, 9000}), Point(4500, 7000));
    EXPECT_EQ(PuxDragWalk(*flat).GetEnableIntoBoardPos({0, -900}), Point(500, 0));
    EXPECT_EQ(PuxDragWalk(*upright).GetEnableIntoBoardPos({9000, -900}), Point(5000, -500));
    EXPECT_EQ(PuxDragWalk(*upright).GetEnableIntoBoardPos({0, 9000}), Point(0, 6500));
    EXPECT_EQ(PuxDragWalk(*one).GetEnableIntoBoardPos({-10, -10}), Point(0, 0));
    EXPECT_EQ(PuxDragWalk(*one).GetEnableIntoLaunchPos({-10, -3000}), Point(0, -3000));
    // A flat pill in the last two columns keeps its right half on the board.
    EXPECT_EQ(PuxDragWalk(*flat).GetEnablePos({6000, 1000}, false, true), Point(4500, 1000));
}

TEST_F(DragWalkTest, TheAimPointAtAnObstacleAhead) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    PuxDragWalk walk(*pill);
    // Nothing ahead: the finger point.
    EXPECT_EQ(walk.PassObstaclesCell({2200, 2300}), Point(2200, 2300));
    Occupy({2, 2});
    // In the obstacle's span: aimed at the piece's front edge, in the middle
    // of the span.
    EXPECT_EQ(walk.PassObstaclesCell({2200, 2300}), Point(2200, 1499));
    // Beside it, short of its row: aimed at the middle of the span.
    EXPECT_EQ(walk.PassObstaclesCell({1200, 1800}), Point(2000, 1800));
    // Upper edge in the last row: the finger point.
    pill->Block()->position = Point(2000, 7000);
    EXPECT_EQ(walk.PassObstaclesCell({2200, 2300}), Point(2200, 2300));
}

TEST_F(DragWalkTest, FurtherQueries) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {2500, 1000});
    PuxDragWalk walk(*pill);
    EXPECT_TRUE(walk.IsEnableCellPos({2500, 3000}));
    // A block in the row just ahead of the pill's cell, in its columns.
    Occupy({3, 2});
    EXPECT_FALSE(walk.IsEnableCellPos({3500, 4000}));
    EXPECT_TRUE(walk.IsEnableCellPos({4500, 4000}));
    // The ghost stays at the pill's own y while row 0 below it is taken.
    EXPECT_EQ(walk.GetEnableGhostPos({500, 0}), Point(500, 0));
    Occupy({1, 0});
    EXPECT_EQ(walk.GetEnableGhostPos({500, 0}), Point(500, 1000));
    EXPECT_EQ(walk.GetEnableGhostPos({500, -1000}), Point(500, -1000));
    // Obstructed: the destination lies more than a cell beyond the piece.
    walk.CheckObstrcted({2500, 2400}, {2500, 1000});
    EXPECT_FALSE(pill->IsObstructed.Value());
    walk.CheckObstrcted({2500, 2600}, {2500, 1000});
    EXPECT_TRUE(pill->IsObstructed.Value());
    walk.CheckObstrcted({500, 1000}, {2500, 1000});
    EXPECT_TRUE(pill->IsObstructed.Value());
    walk.CheckObstrcted({1600, 1000}, {2500, 1000});
    EXPECT_FALSE(pill->IsObstructed.Value());
}

TEST_F(DragWalkTest, TheStepwiseApproachHoldsAnAxisWhereTheWalkStops) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    PuxDragWalk walk(*pill);
    EXPECT_EQ(walk.GetEnableDragPos({2000, 3000}, false, true), Point(2000, 3000));
    Occupy({2, 3});
    const Point got = walk.GetEnableDragPos({2000, 5000}, false, false);
    EXPECT_EQ(got, Point(2000, 2000));
}

TEST_F(DragWalkTest, ALauncherPillShowsItsGhostBelowTheBoardAndLaunchesOnEntry) {
    for (const auto rot : {proto::ROTATION_TYPE_0, proto::ROTATION_TYPE_90}) {
        PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_TWO, {2500, -1500}, rot);
        board->SpawnBlockObj(pill);
        RecordingLaunch launch(*board);
        pill->SetLaunchBoard(&launch);
        // Finger still below the board: the pill follows in the launcher
        // region and its ghost marks the entry.
        pill->SetPosition({1500, -1200});
        EXPECT_TRUE(launch.launches.empty()) << rot;
        EXPECT_TRUE(pill->ShownHalf()->IsGhostShown()) << rot;
        EXPECT_LT(pill->Block()->position.y, 0) << rot;
        // Into the board: launched and walked to the finger.
        pill->SetPosition({1500, 3000});
        ASSERT_EQ(launch.launches.size(), 1u) << rot;
        EXPECT_FALSE(pill->ShownHalf()->IsGhostShown()) << rot;
        EXPECT_EQ(pill->Block()->position, Point(1500, 3000)) << rot;
        board->SpawnBlockObj(nullptr);
    }
}

TEST_F(DragWalkTest, NoPassModeLeavesTheOrdinaryWalkInCharge) {
    PuxGameBlockPillObj* pill = Pill(proto::BLOCK_TYPE_PILL_ONE, {2000, 1000});
    RecordingLaunch launch(*board);
    launch.noPass = true;
    pill->SetLaunchBoard(&launch);
    pill->SetPosition({2000, 4000});
    EXPECT_EQ(pill->Block()->position, Point(2000, 4000));
    Occupy({2, 6});
    pill->SetPosition({2000, 7000});
    EXPECT_EQ(pill->Block()->position, Point(2000, 5000));
    EXPECT_TRUE(pill->IsObstructed.Value());
}

}  // namespace
}  // namespace tavor::testing
