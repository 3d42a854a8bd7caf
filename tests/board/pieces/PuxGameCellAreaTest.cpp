/*
 * Steps the cell area by hand: each test places a piece, writes the drag fields directly in place
 * of touch input, then calls OnFixedUpdate or Init and checks the view, the model and what the
 * board was told. The fixture starts the area on the board before the test body, so those fields
 * can be set at once.
 */
#include "board/pieces/PuxGameCellArea.h"

#include <gtest/gtest.h>

#include "board/pieces/BoardFixture.h"

namespace tavor::testing {
namespace {

class CellAreaTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        area->OnStart(*board);
    }
};

TEST_F(CellAreaTest, ADraggedPieceFollowsAStillFingerOnlyWhileTheRulesStep) {
    auto model = Model(proto::BLOCK_TYPE_PILL_TWO, {2500, 3000});
    PuxGameBaseObj* view = View(model);
    const engine::Vector2 at = World(model->position);
    view->OnBeginDrag(at, at);
    area->dragObj = engine::Ref<PuxGameBaseObj>(view);
    // The finger stands 600 units below the touch, past the drag threshold.
    area->dragPos = World(model->position + Point(0, 400));
    // The delta is the other 200 units, so dragPos plus dragPosDelta gives the finger's place at
    // 600.
    area->dragPosDelta = World(model->position + Point(0, 600)) - area->dragPos;

    // Both halves use the same finger position and time step, so the flag alone decides whether
    // the drag begins.
    logic().EnableOnLogicFixedUpdate = false;
    area->OnFixedUpdate(0.02f);
    EXPECT_FALSE(view->IsDrag());
    EXPECT_TRUE(board->begun.empty());

    logic().EnableOnLogicFixedUpdate = true;
    area->OnFixedUpdate(0.02f);
    EXPECT_TRUE(view->IsDrag());
    EXPECT_EQ(board->begun.size(), 1u);
}

TEST_F(CellAreaTest, APieceThatCannotBeTouchedIsNotMoved) {
    auto model = Model(proto::BLOCK_TYPE_VIRUS, {2000, 3000});
    PuxGameBaseObj* view = View(model);
    const engine::Vector2 at = World(model->position);
    view->OnBeginDrag(at, at);
    area->dragObj = engine::Ref<PuxGameBaseObj>(view);
    // This is beyond the 600 units that began a drag above, so distance is not what holds the
    // virus.
    area->dragPos = World(model->position + Point(0, 900));
    area->OnFixedUpdate(0.02f);
    EXPECT_FALSE(view->IsDrag());
    EXPECT_EQ(model->position, Point(2000, 3000));
}

TEST_F(CellAreaTest, InitForgetsTheDraggedTappedAndLastDraggedPieces) {
    PuxGameBaseObj* view = View(Model(proto::BLOCK_TYPE_PILL_TWO, {2500, 3000}));
    area->dragObj = engine::Ref<PuxGameBaseObj>(view);
    area->lastDragObj = engine::Ref<PuxGameBaseObj>(view);
    area->clickObj = engine::Ref<PuxGameBaseObj>(view);
    area->Init();
    EXPECT_EQ(area->GetDragObj(), nullptr);
    EXPECT_EQ(area->GetLastDragObj(), nullptr);
    EXPECT_EQ(area->GetClickObj(), nullptr);
}

}  // namespace
}  // namespace tavor::testing
