// Stages with viruses, statuses, mission and special pieces played through
// the board controller with the shipped piece views: each block is shown by
// its kind's view, and the views' writes into the rules show on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "board/game/PlayFieldFixture.h"
#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"
#include "board/pieces/special/PuxGameBlockMissionLightBulbObj.h"
#include "board/pieces/special/PuxGameBlockMissionLockedDoorObj.h"
#include "board/pieces/special/PuxGameBlockSpecialAsteroidObj.h"
#include "board/pieces/special/PuxGameBlockSpecialBigCoinObj.h"
#include "board/pieces/status/PuxGameBlockStatusBox.h"
#include "board/pieces/status/PuxGameBlockStatusBubble.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"
#include "board/pieces/status/PuxGameBlockStatusDust.h"
#include "board/pieces/status/PuxGameBlockStatusIce.h"
#include "board/pieces/virus/PuxGameBlockMoveVirusObj.h"
#include "board/pieces/virus/PuxGameBlockVirusObj.h"

namespace tavor::testing {
namespace {

using S = proto::BlockStatus;

// Adds lookups and a way to send a hit through the result queue to the play field fixture. Tests
// lay out a stage, call Ready to show it, change the rules and then run frames so that the views
// catch up.
class BoardKindsTest : public PlayFieldTest {
protected:
    // Matches on the model's type and main cell and not on the class of the view, so tests can
    // check the class separately. Dead references and views without a model are skipped, and null
    // means that no view in use shows such a block.
    PuxGameBaseObj* ViewAt(Point cell, proto::BlockType type) {
        for (const auto& ref : board->ListUseBlock()) {
            PuxGameBaseObj* obj = ref.Get();
            if (obj && obj->Block() && obj->Block()->Type() == type && obj->Block()->GetCurMainCell() == cell) return obj;
        }
        return nullptr;
    }
    // Counts over the whole list of recorded requests, so an expected 1 also rules out a repeat in
    // an earlier frame.
    std::size_t Sounds(SOUND_GAME_PUX key) const {
        return static_cast<std::size_t>(
            std::count_if(sound.requests.begin(), sound.requests.end(), [&](const auto& r) { return r.key == key; }));
    }
    // One hit on the block in the cell, as a Match record of the rules.
    void HitThroughTheDrain(Point cell) {
        // The rules write the outcome of the hit into the record first, and only then is the
        // record queued. The views learn of it when a later frame drains the queue, so callers run
        // Frame() afterwards.
        board->gameLogic.OnBreak(cell.x, cell.y, false, 0, *Record(), false);
        board->gameLogic.UpdateResult().Add(_record);
        // Lets go of the queued record. A further hit then makes its own instead of writing into
        // one that was already handed over.
        _record.reset();
    }
    // Makes the record on first use and gives the same one back until HitThroughTheDrain resets
    // it.
    std::shared_ptr<PuxUpdateBreak> Record() {
        if (!_record) _record = board->gameLogic.UpdateResult().Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
        return _record;
    }

private:
    // Empty except while a hit is being put together.
    std::shared_ptr<PuxUpdateBreak> _record;
};

// One stage with a single block. A status of NONE means that no overlay is laid or expected, and
// value is then unused.
struct ShownKindCase {
    const char* name;
    proto::BlockType type;
    S status;
    std::int32_t value;
    friend void PrintTo(const ShownKindCase& row, std::ostream* os) { *os << row.name; }
};

class ShownKindTest : public BoardKindsTest, public ::testing::WithParamInterface<ShownKindCase> {
protected:
    static const std::type_info& ViewClass(proto::BlockType type) {
        switch (type) {
            case proto::BLOCK_TYPE_VIRUS: return typeid(PuxGameBlockVirusObj);
            case proto::BLOCK_TYPE_MOVE_VIRUS: return typeid(PuxGameBlockMoveVirusObj);
            case proto::BLOCK_TYPE_GIMMICK_MISSION_KEY: return typeid(PuxGameBlockMissionKeyObj);
            case proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR: return typeid(PuxGameBlockMissionLockedDoorObj);
            // The default stands for the light bulb. A row with a new block type needs its own
            // case here, or it will be compared with the bulb's class.
            default: return typeid(PuxGameBlockMissionLightBulbObj);
        }
    }
    static const std::type_info& OverlayClass(S status) {
        switch (status) {
            case S::BLOCK_STATUS_BUBBLE: return typeid(PuxGameBlockStatusBubble);
            case S::BLOCK_STATUS_ICE: return typeid(PuxGameBlockStatusIce);
            case S::BLOCK_STATUS_DUST: return typeid(PuxGameBlockStatusDust);
            case S::BLOCK_STATUS_CLOUD: return typeid(PuxGameBlockStatusCloud);
            // The default stands for the box, so a row with a new status needs its own case as
            // well.
            default: return typeid(PuxGameBlockStatusBox);
        }
    }
};

TEST_P(ShownKindTest, TheStartLayoutShowsTheBlockByItsKindsViewAndOverlay) {
    const ShownKindCase& c = GetParam();
    auto stage = test::StageMapBuilder(6, 8);
    stage.Cell(2, 4, c.type, proto::COLOR_TYPE_BLUE);
    stage.At(2, 4).hp = 3;
    // NONE is not written into the layout as a status of its own; the block simply stays bare.
    if (c.status != S::BLOCK_STATUS_NONE) stage.Status(2, 4, c.status, c.value);
    Ready(stage.Build());
    PuxGameBaseObj* view = ViewAt(Point(2, 4), c.type);
    ASSERT_NE(view, nullptr);
    // typeid on the dereferenced pointer gives the object's actual class. A subclass of the
    // expected view would pass a dynamic_cast but fails this comparison.
    EXPECT_EQ(typeid(*view), ViewClass(c.type));
    // The overlay reference belongs to PuxGameBlockObj and not to the base view, so the cast is
    // needed to reach it.
    auto* blockView = dynamic_cast<PuxGameBlockObj*>(view);
    ASSERT_NE(blockView, nullptr);
    if (c.status == S::BLOCK_STATUS_NONE) {
        EXPECT_FALSE(blockView->status);
        return;
    }
    const PuxGameBlockStatusObj* overlay = blockView->status.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(typeid(*overlay), OverlayClass(c.status));
    EXPECT_TRUE(overlay->statusObj->activeSelf());
}

// The first five rows show bare blocks and the last five a virus under an overlay. Ice and box
// carry a value, 2 and 3, which is passed on with the status.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShownKindTest,
    ::testing::Values(ShownKindCase{"Virus", proto::BLOCK_TYPE_VIRUS, S::BLOCK_STATUS_NONE, 0},
                      ShownKindCase{"MoveVirus", proto::BLOCK_TYPE_MOVE_VIRUS, S::BLOCK_STATUS_NONE, 0},
                      ShownKindCase{"Key", proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, S::BLOCK_STATUS_NONE, 0},
                      ShownKindCase{"Door", proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, S::BLOCK_STATUS_NONE, 0},
                      ShownKindCase{"Bulb", proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, S::BLOCK_STATUS_NONE, 0},
                      ShownKindCase{"BubbleVirus", proto::BLOCK_TYPE_VIRUS, S::BLOCK_STATUS_BUBBLE, 0},
                      ShownKindCase{"IceVirus", proto::BLOCK_TYPE_VIRUS, S::BLOCK_STATUS_ICE, 2},
                      ShownKindCase{"DustVirus", proto::BLOCK_TYPE_VIRUS, S::BLOCK_STATUS_DUST, 0},
                      ShownKindCase{"CloudVirus", proto::BLOCK_TYPE_VIRUS, S::BLOCK_STATUS_CLOUD, 0},
                      ShownKindCase{"BoxMoveVirus", proto::BLOCK_TYPE_MOVE_VIRUS, S::BLOCK_STATUS_BOX, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardKindsTest, AsteroidsAndBigCoinsAreSizedToTheirFootprintsInTheirLayers) {
    auto stage = test::StageMapBuilder(6, 8);
    // The second point is the footprint. The coin is 2 wide from column 0 and the asteroid 3 wide
    // from column 3, so both fit side by side on six columns.
    stage.Map().bigCoin.push_back({true, Point(0, 5), Point(2, 2)});
    stage.Map().specialAsteroid.push_back({true, Point(3, 5), Point(3, 2)});
    Ready(stage.Build());
    // The cast gives null both when no view is found and when it has another class, so the
    // assertions below cover either case.
    auto* coin = dynamic_cast<PuxGameBlockSpecialBigCoinObj*>(ViewAt(Point(0, 5), proto::BLOCK_TYPE_SPECIAL_BIG_COIN));
    auto* asteroid =
        dynamic_cast<PuxGameBlockSpecialAsteroidObj*>(ViewAt(Point(3, 5), proto::BLOCK_TYPE_SPECIAL_ASTEROID));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(asteroid, nullptr);
    EXPECT_EQ(coin->Size(), Point(2, 2));
    EXPECT_EQ(asteroid->Size(), Point(3, 2));
    // Coins and asteroids each have a parent layer of their own in the play field.
    EXPECT_EQ(coin->transform().parent(), area->specialBigCoin.Get());
    EXPECT_EQ(asteroid->transform().parent(), area->specialUfo.Get());
}

TEST_F(BoardKindsTest, AMovingVirusHitOnTheBoardJumpsToItsTableAndItsViewFollows) {
    auto stage = test::StageMapBuilder(6, 8);
    stage.Cell(1, 1, proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_RED);
    stage.At(1, 1).hp = 3;
    // The single table entry starts at 5, which is why the landing row is checked below to be at
    // least 5. The virus starts in row 1, so staying put cannot pass.
    stage.Rule().moveVirusCreationTable = {MapInfo::ProbabilityTable{5, 8, 100}};
    Ready(stage.Build());
    auto* view = dynamic_cast<PuxGameBlockMoveVirusObj*>(ViewAt(Point(1, 1), proto::BLOCK_TYPE_MOVE_VIRUS));
    ASSERT_NE(view, nullptr);
    // The model is kept because it stays the same through the jump while its cell changes. It is
    // the link between the old cell, the new cell and the view.
    const BlockPtr virus = view->Block();
    HitThroughTheDrain(Point(1, 1));
    Frame();
    // One hit takes hp from 3 to 2. The virus survives, so the displayed virus count stays at 1
    // while the view starts to disappear.
    EXPECT_EQ(virus->blockData.hp, 2);
    EXPECT_TRUE(view->IsDisappearing());
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 1);
    // Long enough for the disappearing to end; by then the rules have the virus in its new cell.
    Frames(65);
    EXPECT_FALSE(view->IsDisappearing());
    const Point moved = virus->GetCurMainCell();
    EXPECT_GE(moved.y, 5);
    // Both ends of the move are checked: the new cell holds the very same model and the old one is
    // empty, so the virus was neither copied nor lost.
    EXPECT_EQ(At(moved.x, moved.y), virus);
    EXPECT_FALSE(At(1, 1));
    // The move record was drained: the view stands on the new cell.
    Frames(50);
    EXPECT_EQ(virus->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);
    // The column and the row are converted by separate Cell calls, and each is compared within
    // half a unit, since the view reaches its place by moving.
    const engine::Vector3 at = view->transform().position();
    EXPECT_NEAR(at.x, Cell(static_cast<float>(moved.x), 0).x, 0.5f);
    EXPECT_NEAR(at.y, Cell(0, static_cast<float>(moved.y)).y, 0.5f);
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Move_Virus_Plop), 1u);
}

TEST_F(BoardKindsTest, DustBlownOffBeforeTheDrainLeavesItsBlockWithItsSound) {
    auto stage = test::StageMapBuilder(6, 8);
    stage.Cell(2, 2, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED).Status(2, 2, S::BLOCK_STATUS_DUST, 0);
    Ready(stage.Build());
    auto* view = dynamic_cast<PuxGameBlockObj*>(ViewAt(Point(2, 2), proto::BLOCK_TYPE_VIRUS));
    ASSERT_TRUE(view && view->status);
    ASSERT_EQ(board->gameLogic.ListDust().size(), 1u);
    // Called straight on the rules for the cell next to the dusty one, before any frame runs. The
    // frame after it has to remove the overlay and play the sound.
    board->gameLogic.UpdateDust(Point(2, 1));
    Frame();
    EXPECT_FALSE(view->status);
    EXPECT_TRUE(board->gameLogic.ListDust().empty());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bat), 1u);
    // Only the dust goes; the virus under it stays on the board with its view in use.
    EXPECT_TRUE(view->IsUsing());
}

TEST_F(BoardKindsTest, ABubbledBlockInMotionRisesOnceAndSettlesWhenItStops) {
    auto stage = test::StageMapBuilder(6, 8);
    stage.Cell(2, 2, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED).Status(2, 2, S::BLOCK_STATUS_BUBBLE, 0);
    Ready(stage.Build());
    auto* view = dynamic_cast<PuxGameBlockObj*>(ViewAt(Point(2, 2), proto::BLOCK_TYPE_VIRUS));
    ASSERT_NE(view, nullptr);
    auto* bubble = dynamic_cast<PuxGameBlockStatusBubble*>(view->status.Get());
    ASSERT_NE(bubble, nullptr);
    // Makes sure that the rules list the bubbled block as movable before its motion is set by
    // hand.
    const auto& movable = board->gameLogic.ListMovableBlock();
    ASSERT_NE(std::find(movable.begin(), movable.end(), view->Block()), movable.end());
    // The check the board's step runs before each drain reads the block's
    // motion (the rules set it while the block floats).
    view->Block()->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::MOVE);
    // Two checks during one motion: the second finds the bubble already risen and must not play
    // the sound again, hence the count of 1.
    board->CheckBlockStatus();
    board->CheckBlockStatus();
    EXPECT_TRUE(bubble->IsMoving());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bubble), 1u);
    view->Block()->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::STOP);
    // Stopping settles the bubble silently, so the sound count is the same as before.
    board->CheckBlockStatus();
    EXPECT_FALSE(bubble->IsMoving());
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Gimmick_Bubble), 1u);
}

TEST_F(BoardKindsTest, ABrokenCloudSoundsOnlyWhileItCoversItsBlock) {
    auto stage = test::StageMapBuilder(6, 8);
    stage.Cell(2, 2, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED).Status(2, 2, S::BLOCK_STATUS_CLOUD, 0);
    Ready(stage.Build());
    auto* view = dynamic_cast<PuxGameBlockObj*>(ViewAt(Point(2, 2), proto::BLOCK_TYPE_VIRUS));
    ASSERT_NE(view, nullptr);
    auto* cloud = dynamic_cast<PuxGameBlockStatusCloud*>(view->status.Get());
    // The cloud has to be covering the block when the hit lands, as that is the condition for its
    // sound.
    ASSERT_TRUE(cloud && cloud->IsShowCloud());
    HitThroughTheDrain(Point(2, 2));
    Frame();
    EXPECT_EQ(Sounds(SOUND_GAME_PUX::Break_Cloud), 1u);
    // The view is no longer in use, so the hit took the virus along with its cloud.
    EXPECT_FALSE(view->IsUsing());
}

}  // namespace
}  // namespace tavor::testing
