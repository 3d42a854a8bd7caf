/*
 * Drives single piece views through screen conversion, touch, drag, tap, rotation, pooling and
 * skinning, and checks what reaches the model, the board and the sound recorder. Positions are in
 * board units, 1000 to a cell, with cell centres on whole thousands; World() turns them into the
 * screen points that the touch calls take. A press runs through OnBeginDrag, OnDragEvent and
 * OnDragEnd, and whether the threshold was passed before the release decides between a drag and a
 * tap. Two-cell pills sit on half thousands along their long side, which is why many expected
 * positions end in 500.
 */
#include "board/pieces/PuxGameBaseObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/pieces/BoardFixture.h"
#include "rules/Define.h"

namespace tavor::testing {
namespace {

using MT = PuxGameBlockState::MOVE_TYPE;

// The left edge is 100 - 210 = -110 and the bottom is 200 - 280 = -80, so the centre of cell (0,
// 0) lies half a cell further in, at (-75, -45). Column 5 is then at -75 + 5 * 70 = 275 and row 7
// at -45 + 7 * 70 = 445.
TEST_F(BoardTest, ConversionsAtTheBoardsEdges) {
    PuxGameBaseObj* pill = View(Model(proto::BLOCK_TYPE_PILL_ONE, Point(0, 0)));
    PuxGameBaseObj* virus = View(Model(proto::BLOCK_TYPE_VIRUS, Point(0, 0)));
    struct Row {
        Point units;
        engine::Vector2 world;
    };
    // Centre (100, 200), half size (210, 280), 70 per cell.
    for (const Row& r : {Row{{0, 0}, {-75, -45}}, Row{{5000, 7000}, {275, 445}}, Row{{2500, 3500}, {100, 200}},
                         Row{{0, -500}, {-75, -80}}}) {
        const engine::Vector2 w = pill->GetScreenPosByBorderPos(r.units);
        EXPECT_FLOAT_EQ(w.x, r.world.x) << r.units.x << "," << r.units.y;
        EXPECT_FLOAT_EQ(w.y, r.world.y) << r.units.x << "," << r.units.y;
        // For a pill the way back is exact, also at half a cell below row zero.
        EXPECT_EQ(pill->GetBorderPosByScreenPos(r.world), r.units);
    }
    // Below the board a piece that is not a pill sits half a cell further up.
    EXPECT_FLOAT_EQ(virus->GetScreenPosByBorderPos({0, -500}).y, -45.0f);
    // There is no lift at row zero itself, so -500 and 0 give a virus the same height. The mapping
    // cannot be reversed there, and the round trip above is checked on the pill alone.
    EXPECT_FLOAT_EQ(virus->GetScreenPosByBorderPos({0, 0}).y, -45.0f);
    // Without the lift this would be -45 - 70 = -115; half a cell of 35 brings it to -80.
    EXPECT_FLOAT_EQ(virus->GetScreenPosByBorderPos({0, -1000}).y, -80.0f);
}

// The lower limit depends on the rotation: the upright two-cell pill may go down to -500, the flat
// one stops at 0. The x of -300 is pulled to 0 for both.
TEST_F(BoardTest, BoardRectClampsByShape) {
    PuxGameBaseObj* upright = View(Model(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, proto::ROTATION_TYPE_90));
    PuxGameBaseObj* flat = View(Model(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, proto::ROTATION_TYPE_0));
    EXPECT_EQ(upright->GetBoardRectPos({-300, -900}), Point(0, -500));
    EXPECT_EQ(flat->GetBoardRectPos({-300, -900}), Point(0, 0));
    EXPECT_EQ(flat->GetBoardRectPos({9000, 9000}), Point(5000, 7000));
}

// One press and one pull. `units` is the upward distance in board units, `state` the move state
// before the press, and `drags` tells whether a drag must have started by then.
struct DragThresholdCase {
    const char* name;
    bool launcher;
    MT state;
    int units;
    bool thresholdOn;
    bool drags;
    friend void PrintTo(const DragThresholdCase& row, std::ostream* os) { *os << row.name; }
};

// Takes the board fixture and the row together, so each row runs on its own freshly set up board.
class DragThresholdTest : public BoardTest, public ::testing::WithParamInterface<DragThresholdCase> {};

// Presses on the piece, pulls it straight up by the row's distance and compares the view's drag
// flag, the board's callback, the move state and the sound. All four must agree on whether a drag
// began.
TEST_P(DragThresholdTest, StartsAtItsDistance) {
    const DragThresholdCase& c = GetParam();
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2000, c.launcher ? -1500 : 3000});
    PuxGameBaseObj* view = View(model);
    // The position below the board is not relied on to make a launcher pill; the board has to be
    // told which view it is.
    if (c.launcher) board->SpawnBlockObj(view);
    // Set after the view is made and spawned, so the row's state is the one in force at the press.
    model->blockState.MoveType(c.state);
    logic().EnableDraghThreshold = c.thresholdOn;
    // A copy, because a drag that starts may move the model and the pull must be measured from the
    // pressed point.
    const Point start = model->position;
    view->OnBeginDrag(World(start), World(start));
    view->OnDragEvent(World(start + Point(0, c.units)));
    EXPECT_EQ(view->IsDrag(), c.drags);
    EXPECT_EQ(board->begun.size(), c.drags ? 1u : 0u);
    if (c.drags) {
        EXPECT_EQ(model->blockState.MoveType(), MT::DRAG);
        // Stops the test here on an empty list, since front() on it would be undefined.
        ASSERT_FALSE(sound.requests.empty());
        EXPECT_EQ(sound.requests.front().key, SOUND_GAME_PUX::ChoiceBlock);
    } else {
        // Short of the threshold nothing may leak out. In AfterTap99 the state is DRAG while
        // IsDrag() is false: the move state and the view's drag flag are separate things.
        EXPECT_EQ(model->blockState.MoveType(), c.state);
        EXPECT_TRUE(sound.requests.empty());
    }
}

// The limits are inclusive: 500 units for the launcher, 100 for LANDING and for the DRAG left by a
// tap, none for MOVE. Each limit has a row at the limit and one a unit below. With the threshold
// switched off, a pull of 0 already drags. The row names become test names, so they must stay
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragThresholdTest,
    ::testing::Values(DragThresholdCase{"Launcher499", true, MT::SPAWN, 499, true, false},
                      DragThresholdCase{"Launcher500", true, MT::SPAWN, 500, true, true},
                      DragThresholdCase{"MovingAtOnce", false, MT::MOVE, 0, true, true},
                      DragThresholdCase{"Landing99", false, MT::LANDING, 99, true, false},
                      DragThresholdCase{"Landing100", false, MT::LANDING, 100, true, true},
                      DragThresholdCase{"AfterTap99", false, MT::DRAG, 99, true, false},
                      DragThresholdCase{"AfterTap100", false, MT::DRAG, 100, true, true},
                      DragThresholdCase{"OffLauncher", true, MT::SPAWN, 0, false, true},
                      DragThresholdCase{"OffLanding", false, MT::LANDING, 0, false, true}),
    [](const ::testing::TestParamInfo<DragThresholdCase>& info) { return std::string(info.param.name); });

// Each piece differs from the touchable ones in one respect: resting in the grid, not being a
// pill, or lying below the board without being the launcher.
TEST_F(BoardTest, OnlyTheLauncherAndTravellingPillsAreTouchable) {
    auto travelling = Model(proto::BLOCK_TYPE_PILL_ONE, {1000, 3000});
    auto settled = Model(proto::BLOCK_TYPE_PILL_ONE, {2000, 0});
    // This grid entry marks the pill as settled; the travelling one is not entered.
    logic().MainCellData.At(2, 0).block = settled;
    auto virus = Model(proto::BLOCK_TYPE_VIRUS, {3000, 3000});
    auto below = Model(proto::BLOCK_TYPE_PILL_ONE, {4000, -1000});
    auto coin = Model(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, {4000, 4000});
    PuxGameBaseObj* launcher = View(Model(proto::BLOCK_TYPE_PILL_TWO, {2000, -1500}));
    board->SpawnBlockObj(launcher);
    PuxGameBaseObj* vTravelling = View(travelling);
    PuxGameBaseObj* vSettled = View(settled);
    PuxGameBaseObj* vVirus = View(virus);
    PuxGameBaseObj* vBelow = View(below);
    PuxGameBaseObj* vCoin = View(coin);
    EXPECT_TRUE(launcher->IsEnableTouchObject());
    EXPECT_TRUE(vTravelling->IsEnableTouchObject());
    EXPECT_FALSE(vSettled->IsEnableTouchObject());
    EXPECT_FALSE(vVirus->IsEnableTouchObject());
    EXPECT_FALSE(vBelow->IsEnableTouchObject());
    EXPECT_FALSE(vCoin->IsEnableTouchObject());
    vTravelling->Hide();
    EXPECT_FALSE(vTravelling->IsEnableTouchObject());
    // Shown again first, so that the missing block is the sole reason for the refusal below.
    vTravelling->Show();
    vTravelling->Block(nullptr);
    EXPECT_FALSE(vTravelling->IsEnableTouchObject());
    // While the pill-state-change skill acts, every pill may be taken.
    services.pillStateChange = true;
    // The skill lifts the rule about settled pills, but a virus stays out of reach.
    EXPECT_TRUE(vSettled->IsEnableTouchObject());
    EXPECT_FALSE(vVirus->IsEnableTouchObject());
}

// No OnDragEvent comes between press and release, so the LANDING threshold of 100 is never reached
// and OnDragEnd turns the pill.
TEST_F(BoardTest, AReleaseBeforeTheThresholdIsATap) {
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2500, 3000}, proto::ROTATION_TYPE_0);
    PuxGameBaseObj* view = View(model);
    model->blockState.MoveType(MT::LANDING);
    const engine::Vector2 at = World(model->position);
    view->OnBeginDrag(at, at);
    view->OnDragEnd(at);
    EXPECT_EQ(model->blockData.rotType, proto::ROTATION_TYPE_90);
    // Exactly one sound: the turn is heard, the ChoiceBlock of a starting drag is not.
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0].key, SOUND_GAME_PUX::RotateBlock);
    // A board pill ends its drag and waits in DRAG for the rules to move it.
    EXPECT_EQ(board->ended.size(), 1u);
    EXPECT_EQ(model->blockState.MoveType(), MT::DRAG);
    EXPECT_FALSE(view->IsDrag());
}

// The counterpart of the tap: once a drag has begun, the release leaves the rotation alone and
// hands the pill back in MOVE rather than DRAG.
TEST_F(BoardTest, ADragEndsInMoveWithoutTurning) {
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2500, 3000}, proto::ROTATION_TYPE_0);
    PuxGameBaseObj* view = View(model);
    const engine::Vector2 at = World(model->position);
    view->OnBeginDrag(at, at);
    // 600 units is beyond both the 100 and the 500 limit, so the drag starts whatever state the
    // model came with.
    view->OnDragEvent(World(model->position + Point(0, 600)));
    ASSERT_TRUE(view->IsDrag());
    view->OnDragEnd(World(model->position + Point(0, 700)));
    EXPECT_FALSE(view->IsDrag());
    EXPECT_EQ(model->blockData.rotType, proto::ROTATION_TYPE_0);
    EXPECT_EQ(model->blockState.MoveType(), MT::MOVE);
    EXPECT_EQ(board->begun.size(), 1u);
    EXPECT_EQ(board->ended.size(), 1u);
    // ChoiceBlock plays at the start of a drag and again at its release; index 1 is the one from
    // the release.
    ASSERT_EQ(sound.requests.size(), 2u);
    EXPECT_EQ(sound.requests[1].key, SOUND_GAME_PUX::ChoiceBlock);
}

// The lock stops the turn alone. The view is still laid out afresh, the board still hears the end
// of the drag, and the tap still sounds.
TEST_F(BoardTest, ATapWithRotationLockedRefreshesButDoesNotTurn) {
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2500, 3000}, proto::ROTATION_TYPE_0);
    PuxGameBaseObj* view = View(model);
    board->IsLockRotation(true);
    // A wrong angle put in on purpose: its return to zero shows that the click refreshed the view.
    view->transform().localEulerAngles = {0, 0, 90};
    view->OnClick(World(model->position));
    EXPECT_EQ(model->blockData.rotType, proto::ROTATION_TYPE_0);
    EXPECT_EQ(model->position, Point(2500, 3000));
    EXPECT_EQ(view->transform().localEulerAngles, engine::Vector3());
    // Two cells of 70 wide and one high, the size of a flat pill.
    EXPECT_EQ(view->RectTransform()->sizeDelta, engine::Vector2(140, 70));
    EXPECT_EQ(board->ended.size(), 1u);
    EXPECT_EQ(model->blockState.MoveType(), MT::DRAG);
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0].key, SOUND_GAME_PUX::RotateBlock);
}

// One quarter turn. `pos` and `result` are in board units, while `taken` holds cell indices. A
// refused turn has `to` equal to `from` and `result` equal to `pos`.
struct TurnCase {
    const char* name;
    proto::BlockType type;
    proto::RotationType from;
    Point pos;
    std::vector<Point> taken;
    proto::RotationType to;
    Point result;
    friend void PrintTo(const TurnCase& row, std::ostream* os) { *os << row.name; }
};

class RotationTest : public BoardTest, public ::testing::WithParamInterface<TurnCase> {};

// With nothing in the way, a pill standing at (2000, 3500) lies down to the right at (2500, 3500).
// With cell (3, 4) taken it is kicked left to (1500, 4000), which also lines it up with row 4.
// With (1, 4) taken too, neither side is free and both rotation and position stay as they were.
TEST_P(RotationTest, TurnsWithWallKicks) {
    const TurnCase& c = GetParam();
    for (Point cell : c.taken) Occupy(cell);
    auto model = Model(c.type, c.pos, c.from);
    PuxGameBaseObj* view = View(model);
    // The returned position must match the one written to the model, whether the turn was kicked,
    // plain or refused.
    const Point result = view->SetObjectRot();
    EXPECT_EQ(model->blockData.rotType, c.to);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(model->position, c.result);
}

using P = std::vector<Point>;
constexpr auto R0 = proto::ROTATION_TYPE_0;
constexpr auto R90 = proto::ROTATION_TYPE_90;
constexpr auto R180 = proto::ROTATION_TYPE_180;
constexpr auto TWO = proto::BLOCK_TYPE_PILL_TWO;

// A 6 × 8 board. A standing pill at (x, 3500) covers rows 3 and 4 of column
// x / 1000; a flat one at (x, 3000) has its left cell at x / 1000 − 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationTest,
    ::testing::Values(
        TurnCase{"LiesDownToTheRight", TWO, R90, {2000, 3500}, P{}, R180, {2500, 3500}},
        TurnCase{"LastColumnKicksLeft", TWO, R90, {5000, 3500}, P{}, R180, {4500, 4000}},
        TurnCase{"BlockOnTheRightKicksLeft", TWO, R90, {2000, 3500}, P{{3, 4}}, R180, {1500, 4000}},
        TurnCase{"KickRightIntoTheRow", TWO, R90, {2000, 3500}, P{{3, 3}}, R180, {2500, 4000}},
        TurnCase{"NoRoomSideways", TWO, R90, {2000, 3500}, P{{3, 4}, {1, 4}}, R90, {2000, 3500}},
        TurnCase{"StandsUpInRowZero", TWO, R0, {2500, 0}, P{}, R90, {2000, 500}},
        TurnCase{"BlockAboveKicksRight", TWO, R0, {2500, 3000}, P{{2, 4}}, R90, {3000, 3000}},
        TurnCase{"BlockAboveAndRightKicksDown", TWO, R0, {2500, 3000}, P{{2, 4}, {3, 4}}, R90, {2000, 2500}},
        TurnCase{"NoRoomUpright", TWO, R0, {2500, 3000}, P{{2, 4}, {2, 2}, {3, 4}, {3, 2}}, R0, {2500, 3000}},
        TurnCase{"OneCellPillOnlyTurns", proto::BLOCK_TYPE_PILL_ONE, R0, {2000, 3000}, P{{2, 4}}, R90,
                 {2000, 3000}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// A pill on the board would shift by half a cell on turning and look for free cells; the launcher
// pill keeps its position and ignores the grid, here with the whole of row zero filled.
TEST_F(BoardTest, TheLauncherPillTurnsFreely) {
    for (int x = 0; x < kWidth; ++x) Occupy({x, 0});
    auto model = Model(TWO, {2000, -1500}, R90);
    PuxGameBaseObj* view = View(model);
    board->SpawnBlockObj(view);
    EXPECT_EQ(view->SetObjectRot(), Point(2000, -1500));
    // The type goes up by one quarter turn each time: 90 to 180 here, then 180 to 270 by the tap
    // below.
    EXPECT_EQ(model->blockData.rotType, R180);
    // A tap on it turns it without ending a drag of the board.
    view->OnClick(World(model->position));
    EXPECT_EQ(model->blockData.rotType, proto::ROTATION_TYPE_270);
    EXPECT_TRUE(board->ended.empty());
}

// Same block and pill as the BlockOnTheRightKicksLeft row, but through a click, to check that the
// view's transform follows the model to the kicked position.
TEST_F(BoardTest, AKickedPillJumpsOnScreen) {
    Occupy({3, 4});
    auto model = Model(TWO, {2000, 3500}, R90);
    PuxGameBaseObj* view = View(model);
    view->OnClick(World(model->position));
    EXPECT_EQ(model->position, Point(1500, 4000));
    const engine::Vector3 world = view->transform().position();
    EXPECT_FLOAT_EQ(world.x, World({1500, 4000}).x);
    EXPECT_FLOAT_EQ(world.y, World({1500, 4000}).y);
}

// While the arrow is shown, SetScreenPos is ignored unless IsCheckPass is set, and the move it
// allows uses that permission up. So the move to 4000 passes and the next one to 5000 is held
// again until the arrow is hidden.
TEST_F(BoardTest, APillHeldByItsPassArrowStaysUntilItMayPass) {
    // The hold is checked with this rule switched on; with it off the expectations below would not
    // be meaningful.
    ASSERT_TRUE(Define::PassInFixed);
    auto model = Model(TWO, {2500, 3000});
    PuxGameBaseObj* view = View(model);
    ASSERT_TRUE(view->arrowTr);
    view->ShowArrow(true);
    view->SetScreenPos(Point(2500, 4000));
    EXPECT_EQ(model->position, Point(2500, 3000));
    view->IsCheckPass(true);
    view->SetScreenPos(Point(2500, 4000));
    EXPECT_EQ(model->position, Point(2500, 4000));
    EXPECT_FALSE(view->IsCheckPass());
    view->SetScreenPos(Point(2500, 5000));
    EXPECT_EQ(model->position, Point(2500, 4000));
    view->ShowArrow(false);
    view->SetScreenPos(Point(2500, 5000));
    EXPECT_EQ(model->position, Point(2500, 5000));
    EXPECT_FLOAT_EQ(view->transform().position().y, World({2500, 5000}).y);
}

// The grown square reaches 750 units each way from the centre at (2000, 3000). The point 750 above
// is on its edge and gives 0, the one 1000 above gives 250, and a corner point adds both sides:
// the root of 250² + 250², about 353.6.
TEST_F(BoardTest, DistanceToTheTouchedPiece) {
    PuxGameBaseObj* view = View(Model(proto::BLOCK_TYPE_VIRUS, {2000, 3000}));
    // The virus's rectangle grown by half a cell: 1500 units square.
    EXPECT_FLOAT_EQ(view->GetPointLength(World({2000, 3750})), 0.0f);
    EXPECT_FLOAT_EQ(view->GetPointLength(World({2000, 4000})), 250.0f);
    EXPECT_FLOAT_EQ(view->GetPointLength(World({1000, 3000})), 250.0f);
    EXPECT_NEAR(view->GetPointLength(World({3000, 4000})), std::sqrt(2.0f) * 250.0f, 0.01f);
    EXPECT_TRUE(view->IsTouchArea(World({2400, 3400})));
    // IsTouchArea uses a tighter area than the distance does: 600 to the side is outside it,
    // though still within the 750 that count as distance 0.
    EXPECT_FALSE(view->IsTouchArea(World({2600, 3000})));
}

// Dirties the per-use state first, then gives the view back, takes it again and initialises it. A
// field added to the view that can outlive one use belongs in both halves of this test.
TEST_F(BoardTest, AViewTakenAgainCarriesNothingOfItsLastUse) {
    auto model = Model(TWO, {2500, 3000});
    PuxGameBaseObj* view = View(model);
    const engine::Vector2 at = World(model->position);
    // The two points are 300 units apart so that the drag offset is not zero, which gives the
    // VecDragRev check below something to find.
    view->OnBeginDrag(at, World(model->position + Point(300, 0)));
    view->OnDragEvent(World(model->position + Point(0, 600)));
    view->IsPreviewPill(true);
    view->IsCheckPass(true);
    view->IsObstructed.SetValue(true);
    // Runs after IsObstructed is set, as the timer would otherwise stay at 0 and prove nothing.
    view->OnFixedUpdate(0.5f);
    view->ShowArrow(true);
    ASSERT_TRUE(view->IsDrag());
    view->IsUsing(false);
    // Asked for as a one-cell pill although it served as a two-cell one: both types draw on the
    // same pool.
    PuxGameBaseObj* again = TakeUntil(proto::BLOCK_TYPE_PILL_ONE, view);
    ASSERT_EQ(again, view);
    again->Init(*board, 70.0f, 70.0f);
    EXPECT_FALSE(again->IsDrag());
    EXPECT_FALSE(again->IsPreviewPill());
    EXPECT_FALSE(again->IsCheckPass());
    EXPECT_FALSE(again->IsObstructed.Value());
    EXPECT_EQ(again->ObstructedTimer, 0.0f);
    EXPECT_EQ(again->VecDragRev(), Point());
    EXPECT_FALSE(again->IsArrowShown());
    // A view from the pool stays inactive after Init.
    EXPECT_FALSE(again->gameObject().activeSelf());
}

// One step of 0.02 while free adds nothing; two steps while obstructed add up to 0.04.
TEST_F(BoardTest, TheObstructionTimerRunsOnlyWhileObstructed) {
    PuxGameBaseObj* view = View(Model(TWO, {2500, 3000}));
    view->OnFixedUpdate(0.02f);
    EXPECT_EQ(view->ObstructedTimer, 0.0f);
    view->IsObstructed.SetValue(true);
    view->OnFixedUpdate(0.02f);
    view->OnFixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(view->ObstructedTimer, 0.04f);
    // A new drag starts with a fresh timer.
    view->OnBeginDrag(World({2500, 3000}), World({2500, 3000}));
    EXPECT_EQ(view->ObstructedTimer, 0.0f);
    EXPECT_FALSE(view->IsObstructed.Value());
}

// The model is moved behind the view's back and OnUpdateDrop carries it over: 3400 units is -45 +
// 3.4 * 70 = 193 on screen. The move state is left as it was.
TEST_F(BoardTest, MoveStateIsMirroredOncePerChange) {
    auto model = Model(TWO, {2500, 3000});
    PuxGameBaseObj* view = View(model);
    model->blockState.MoveType(MT::MOVE);
    model->position = Point(2500, 3400);
    view->OnUpdateDrop();
    EXPECT_FLOAT_EQ(view->transform().position().y, World({2500, 3400}).y);
    EXPECT_EQ(model->blockState.MoveType(), MT::MOVE);
}

}  // namespace
}  // namespace tavor::testing

namespace tavor::testing {
namespace {

// Taking a view writes the stage's pillMoveLineTime into the model's lineMoveTime. The first part
// has no play session and reads the engine's own map.
TEST_F(BoardTest, SkinningTakesThePlayedStagesRowTime) {
    auto own = std::make_shared<MapInfo>();
    own->rule.pillMoveLineTime = 0.5f;
    logic().MapData(own);
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2000, 3000});
    View(model);
    EXPECT_FLOAT_EQ(model->lineMoveTime, 0.5f);
    // The play session's stage wins over the engine's own.
    RecordingPlaySession session;
    session.mapData = std::make_shared<MapInfo>();
    session.mapData->rule.pillMoveLineTime = 0.35f;
    logic().SetPlaySession(&session);
    // A second model, because the time is handed over when its view is taken.
    auto other = Model(proto::BLOCK_TYPE_PILL_TWO, {3000, 3000});
    View(other);
    EXPECT_FLOAT_EQ(other->lineMoveTime, 0.35f);
    // The session is a local and the engine holds a pointer to it, so it is taken back before the
    // session goes out of scope.
    logic().SetPlaySession(nullptr);
}

}  // namespace
}  // namespace tavor::testing
