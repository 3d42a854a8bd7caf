/*
 * Tests how PuxGameBoardPieces places block views on a 6 × 8 board, finds them again by id or
 * touch, converts between cells and screen points, and clears them away. SetBlock is the centre:
 * it takes a BlockInfo, finds or makes the model for its uid, and shows it with a pooled view in
 * the layer of its kind. ListUseBlock and BlockObjectList hold what is placed, and FindBlock,
 * GetTouchObject and ClearAllObj are checked against them. Some tests first put models or locks
 * into the lists of the rules, because SetBlock looks there, so that order matters.
 */
#include "board/pieces/PuxGameBoardPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/pieces/BoardFixture.h"
#include "board/pieces/PuxGameBlockObj.h"

namespace tavor::testing {
namespace {

// A lock obstacle's view that records the blocks it holds.
class RecordingLockObj : public PuxGameBlockObj, public IPuxLockGimmickView {
public:
    // Keeps the pointers in the order of the calls, without owning them, so tests can compare both
    // which blocks were locked and in what order.
    void Lock(PuxGameBaseObj& lockedObj) override { held.push_back(&lockedObj); }
    std::vector<PuxGameBaseObj*> held;
};

class PlacementTest : public BoardTest {
protected:
    // Builds the message for one block with hp 1, red as the default first colour and blue as the
    // second. Give separate blocks different uids, since SetBlock reuses a known model when uid
    // and type match.
    static proto::BlockInfo Info(proto::BlockType type, int x, int y, int uid,
                                 proto::ColorType c1 = proto::COLOR_TYPE_RED) {
        proto::BlockInfo info;
        info.set_blocktype(type);
        info.set_posx(x);
        info.set_posy(y);
        info.set_uid(uid);
        info.set_colortype1(c1);
        info.set_colortype2(proto::COLOR_TYPE_BLUE);
        info.set_hp(1);
        return info;
    }
    // A status list with one lock, whose value is the colour of the lock obstacle that it belongs
    // to.
    static std::shared_ptr<MapInfo::StatusList> Locked(int colour) {
        return std::make_shared<MapInfo::StatusList>(MapInfo::StatusList{{proto::BLOCK_STATUS_LOCKED, colour}});
    }
    // Puts a recording view in place of the lock kind's template. Call it before the first lock is
    // placed, because views are copied from the template when they are taken.
    void UseRecordingLocks() {
        engine::GameObject& proto =
            engine().resources().CreatePrototype("BuiltInAssetBundles/block.blockgimmicklock/BlockGimmickLock");
        // Placed views are named after their template, so the prototype gets the name of its kind.
        proto.SetName("BlockGimmickLock");
        proto.AddComponent<RecordingLockObj>();
    }
};

// The layer is the name of the parent object that the view must end up under, and kind is the
// template's name without "(Clone)".
struct PlaceCase {
    const char* name;
    proto::BlockType type;
    const char* layer;
    const char* kind;
    friend void PrintTo(const PlaceCase& row, std::ostream* os) { *os << row.name; }
};

class PlaceKindTest : public PlacementTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceKindTest, EachKindGoesIntoItsLayerAtItsCell) {
    const PlaceCase& c = GetParam();
    // Cell (4, 6) is off centre in both directions, so a swapped axis would show: the position
    // works out as 70 × 1.5 = 105 across and 70 × 2.5 = 175 up.
    PuxGameBaseObj* obj = board->SetBlock(Info(c.type, 4, 6, 900), nullptr, false);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->gameObject().name(), std::string(c.kind) + "(Clone)");
    EXPECT_EQ(obj->transform().parent()->gameObject().name(), c.layer);
    // 70 × (x + 0.5 − w / 2), 70 × (y + 0.5 − h / 2) on a 6 × 8 board.
    EXPECT_EQ(obj->RectTransform()->anchoredPosition, engine::Vector2(105.0f, 175.0f));
    EXPECT_TRUE(obj->IsUsing());
    EXPECT_TRUE(obj->gameObject().activeSelf());
    ASSERT_TRUE(obj->Block());
    EXPECT_EQ(obj->Block()->Type(), c.type);
    // The uid of the message serves both as the model's ID and as blockData.uid, and FindBlock
    // below searches by the same number.
    EXPECT_EQ(obj->Block()->ID, 900);
    EXPECT_EQ(obj->Block()->blockData.uid, 900);
    EXPECT_EQ(obj->Block()->GetCurMainCell(), Point(4, 6));
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    EXPECT_EQ(board->ListUseBlock()[0].Get(), obj);
    EXPECT_EQ(board->BlockObjectList().size(), 1u);
    // FindBlock returns a reference, so the address is compared to prove that it is the same view
    // and not an equal one.
    EXPECT_EQ(&board->FindBlock(900), obj);
    // With a piece in the cell, its world position must agree with the point computed from the
    // cell alone.
    const engine::Vector3 world = board->GetWorldSpacePosOfBlockByCellPos({4, 6});
    const engine::Vector2 centre = board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, {4, 6});
    EXPECT_FLOAT_EQ(world.x, centre.x);
    EXPECT_FLOAT_EQ(world.y, centre.y);
}

// The five ordinary kinds share the normalBlock layer, while the big coin and the asteroid have
// their own. A hole is shown with the plain Block template.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlaceKindTest,
    ::testing::Values(PlaceCase{"Virus", proto::BLOCK_TYPE_VIRUS, "normalBlock", "BlockVirus"},
                      PlaceCase{"PillOne", proto::BLOCK_TYPE_PILL_ONE, "normalBlock", "BlockPill"},
                      PlaceCase{"Rock", proto::BLOCK_TYPE_GIMMICK_ROCK, "normalBlock", "BlockGimmickRock"},
                      PlaceCase{"Shell", proto::BLOCK_TYPE_HELP_SHELL, "normalBlock", "BlockHelpShell"},
                      PlaceCase{"Hole", proto::BLOCK_TYPE_HOLE, "normalBlock", "Block"},
                      PlaceCase{"BigCoin", proto::BLOCK_TYPE_SPECIAL_BIG_COIN, "specialBigCoin", "BlockSpecialBigCoin"},
                      PlaceCase{"Asteroid", proto::BLOCK_TYPE_SPECIAL_ASTEROID, "specialUfo", "BlockSpecialAsteroid"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, AKnownUidIsShownWithItsModel) {
    auto known = Model(proto::BLOCK_TYPE_VIRUS, {2000, 3000});
    known->blockData.uid = 77;
    // SetBlock can find the model by its uid only once it is in the list of the rules.
    logic().ListBlock().push_back(known);
    EXPECT_EQ(board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 2, 3, 77), nullptr, false)->Block(), known);
    // Same uid, other type: a new model.
    EXPECT_NE(board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_ROCK, 2, 3, 77), nullptr, false)->Block(), known);
    // A model only an in-use view shows is taken from that view.
    PuxGameBaseObj* first = board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_WALL, 1, 1, 88), nullptr, false);
    // Uid 88 was never put into the list of the rules, so the first view is the only place where
    // its model can be found.
    PuxGameBaseObj* second = board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_WALL, 1, 1, 88), nullptr, false);
    EXPECT_EQ(first->Block(), second->Block());
}

TEST_F(PlacementTest, ALockPlacedAfterItsBlocksHoldsThemAll) {
    UseRecordingLocks();
    PuxGameBaseObj* red = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 10), Locked(proto::COLOR_TYPE_RED), false);
    PuxGameBaseObj* red2 = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 2, 1, 11), Locked(proto::COLOR_TYPE_RED), false);
    // Placed before any lock is listed, these lose their lock at once; put
    // them back as the stage lays them out (lock listed first in the rules).
    ASSERT_EQ(red->Block()->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    red->Block()->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED, proto::COLOR_TYPE_RED);
    red2->Block()->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED, proto::COLOR_TYPE_RED);
    // A virus without a lock, placed to show that the lock does not take blocks that it has no
    // claim to.
    board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 3, 1, 12), nullptr, false);
    auto* lock = dynamic_cast<RecordingLockObj*>(
        board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_LOCK, 4, 4, 20, proto::COLOR_TYPE_RED), nullptr, false));
    ASSERT_NE(lock, nullptr);
    // The comparison covers the order too: the lock goes through the blocks in the order in which
    // they were placed.
    EXPECT_EQ(lock->held, (std::vector<PuxGameBaseObj*>{red, red2}));
}

TEST_F(PlacementTest, ALockedBlockJoinsTheLockOfItsColourOrLosesItsLock) {
    UseRecordingLocks();
    auto* blue = dynamic_cast<RecordingLockObj*>(
        board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_LOCK, 4, 4, 20, proto::COLOR_TYPE_BLUE), nullptr, false));
    ASSERT_NE(blue, nullptr);
    // A block placed after its lock looks for the lock in this list, so the lock has to be entered
    // before the locked viruses are placed.
    logic().ListAllGimmickLock().push_back(blue->Block());
    // The status value BLUE equals the first colour of the lock, so the block is handed to the
    // lock and keeps its status.
    PuxGameBaseObj* held = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 10), Locked(proto::COLOR_TYPE_BLUE), false);
    EXPECT_EQ(blue->held, (std::vector<PuxGameBaseObj*>{held}));
    EXPECT_EQ(held->Block()->blockData.TopStatus().status, proto::BLOCK_STATUS_LOCKED);
    // No red lock is listed, so nothing could ever open this one. The status is dropped from the
    // model, and the view has no overlay.
    PuxGameBaseObj* freed = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 2, 1, 11), Locked(proto::COLOR_TYPE_RED), false);
    EXPECT_EQ(freed->Block()->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    auto* freedView = dynamic_cast<PuxGameBlockObj*>(freed);
    ASSERT_NE(freedView, nullptr);
    EXPECT_FALSE(freedView->status);
    // The blue lock still holds just the first virus and did not pick up the red one.
    EXPECT_EQ(blue->held.size(), 1u);
}

TEST_F(PlacementTest, ThornsAreChargedAndContinuePillsRest) {
    PuxGameBaseObj* thorn = board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_THORN, 1, 1, 30), nullptr, false);
    // The message built by Info sets no attribute, so the 1 comes from placing the thorn.
    EXPECT_EQ(thorn->Block()->blockData.attribute, 1);
    auto pill = Model(proto::BLOCK_TYPE_PILL_ONE, {2000, 2000});
    pill->blockData.uid = 31;
    // The flag sits on the model and not in the message, so the pill must be known to the rules
    // under uid 31 before it is placed.
    pill->isContinueGamePillBlock = true;
    logic().ListBlock().push_back(pill);
    board->SetBlock(Info(proto::BLOCK_TYPE_PILL_ONE, 2, 2, 31), nullptr, false);
    EXPECT_EQ(pill->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);
}

TEST_F(PlacementTest, ACreationEffectRestarts) {
    auto* obj = dynamic_cast<PuxGameBlockObj*>(board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 5), nullptr, true));
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(obj->creationEffect);
    EXPECT_TRUE(obj->creationEffect->activeSelf());
    // The effect object exists on this view too, but stays inactive because the last argument is
    // false.
    auto* quiet = dynamic_cast<PuxGameBlockObj*>(board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 2, 1, 6), nullptr, false));
    EXPECT_FALSE(quiet->creationEffect->activeSelf());
}

TEST_F(PlacementTest, TheNearestPieceWithinThreeQuartersOfACellIsPicked) {
    PuxGameBaseObj* a = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 3, 1), nullptr, false);
    PuxGameBaseObj* b = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 3, 3, 2), nullptr, false);
    // Runs the drop step of each placed view once before distances to the pieces are measured.
    for (const auto& r : board->ListUseBlock()) r->OnUpdateDrop();
    // Between the two, nearer a (0.9 cell from its centre, 1.1 from b's), then nearer b.
    EXPECT_EQ(board->GetTouchObject(World({1900, 3000}), false, true), a);
    // A cell is 1000 units wide, so x = 2050 lies 1.05 cells from the centre of a and 0.95 from
    // that of b, and the choice flips to b.
    EXPECT_EQ(board->GetTouchObject(World({2050, 3000}), false, true), b);
    // 0.75 cell or more from every piece: nothing.
    EXPECT_EQ(board->GetTouchObject(World({1000, 4750}), false, true), nullptr);
    // The same point picked a above. With the last argument false it finds nothing, so picking a
    // piece from beside it depends on that argument.
    EXPECT_EQ(board->GetTouchObject(World({1900, 3000}), false, false), nullptr);
    // Viruses are not touchable pills.
    EXPECT_EQ(board->GetTouchObject(World({1000, 3000}), true, true), nullptr);
    // A touch inside a piece takes it to the top.
    ASSERT_EQ(board->ListUseBlock().back().Get(), b);
    // This point is the centre of a, so a is hit directly. It moves to the end of the list in use
    // and becomes the last child of its layer, which puts it above its siblings.
    EXPECT_EQ(board->GetTouchObject(World({1000, 3000}), false, true), a);
    EXPECT_EQ(board->ListUseBlock().back().Get(), a);
    EXPECT_EQ(a->transform().GetSiblingIndex(), a->transform().parent()->childCount() - 1);
}

TEST_F(PlacementTest, AnExactHalfBetweenTwoUnitsRoundsToEven) {
    // Find world points whose unit value is exactly n + 0.5 in the board's own
    // single-precision arithmetic, and check they land on the even unit.
    const float centre = board->EnableRect().center().x;
    const float half = board->BoardSizeHalf().x;
    int found = 0;
    // Not every half has an exact float, so many values of n are tried and the search ends after
    // four hits.
    for (int n = 0; n < 400 && found < 4; ++n) {
        // A first estimate: 35 is half of a 70 wide cell, and 0.07 is the width of one unit, 70 /
        // 1000.
        float pos = centre - half + 35.0f + 0.07f * (static_cast<float>(n) + 0.5f);
        // Rounding can put the estimate a few floats off, so its neighbours are tried one float at
        // a time: eight steps down, then nine up, which pass the estimate again and end one above
        // it.
        for (int k = -8; k <= 8; ++k) {
            const float p = std::nextafter(pos, k < 0 ? -1e9f : 1e9f);
            // The order of the operations matters. Rearranging them could round differently from
            // the board and make the exact comparison below meaningless.
            const float v = (half + (p - centre) - 35.0f) / 70.0f * 1000.0f;
            if (v == static_cast<float>(n) + 0.5f) {
                // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Plain rounding
                // up would give 3 for the first.
                EXPECT_EQ(board->GetBorderPosByScreenPosX(p), n % 2 == 0 ? n : n + 1) << n;
                ++found;
                break;
            }
            // Continues from the float just tried, so that each round moves one float further.
            pos = p;
        }
    }
    // Without this the test would pass without checking anything if no exact half turned up.
    EXPECT_GT(found, 0);
}

TEST_F(PlacementTest, ScreenPointsOfCellsAndEdges) {
    using PT = PuxGameBoardPieces::POS_TYPE;
    // Lower left corner of the board: (100 − 210, 200 − 280).
    EXPECT_EQ(board->GetScreenPosByBorderPos(PT::BLOCK, {0, 0}), engine::Vector2(-75, -45));
    // A horizontal edge is placed at the middle of the cell's lower side: half a cell across from
    // the corner (-110, -80), but not up. The vertical edge below is half a cell up, but not
    // across.
    EXPECT_EQ(board->GetScreenPosByBorderPos(PT::EDGE_H, {0, 0}), engine::Vector2(-75, -80));
    EXPECT_EQ(board->GetScreenPosByBorderPos(PT::EDGE_V, {0, 0}), engine::Vector2(-110, -45));
    // The top right cell: -110 + 5.5 × 70 = 275 and -80 + 7.5 × 70 = 445. The next line takes the
    // same point back to its cell.
    EXPECT_EQ(board->GetScreenPosByBorderPos(PT::BLOCK, {5, 7}), engine::Vector2(275, 445));
    EXPECT_EQ(board->GetBorderPosByScreenPos({275, 445}), Point(5, 7));
    EXPECT_EQ(board->GetBorderPosByScreenPos({-109, -79}), Point(0, 0));
    // Two units outside the corner is about -0.03 of a cell. That must give -1, as cutting towards
    // zero would count the point as part of cell (0, 0).
    EXPECT_EQ(board->GetBorderPosByScreenPos({-112, -82}), Point(-1, -1));
    // No piece lies at (2, 2), and the answer is then the zero vector and not the centre of the
    // cell.
    EXPECT_EQ(board->GetWorldSpacePosOfBlockByCellPos({2, 2}), engine::Vector3());
}

TEST_F(PlacementTest, ClearAllWithTheLauncherReleasesEverything) {
    PuxGameBaseObj* virus = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 1), nullptr, false);
    // The launcher pill comes from PopEmptyBlockObj without a model, so SetSkin supplies one
    // before SpawnBlockObj registers it as the launcher.
    PuxGameBaseObj* launcher = board->PopEmptyBlockObj(proto::BLOCK_TYPE_PILL_TWO);
    launcher->SetSkin(Model(proto::BLOCK_TYPE_PILL_TWO, {2500, -1000}));
    board->SpawnBlockObj(launcher);
    PuxGameBaseObj* preview = View(Model(proto::BLOCK_TYPE_PILL_ONE, {0, -3000}));
    board->NextBlockObj(preview);
    // With true the launcher pill goes as well, and the preview is emptied and hidden.
    board->ClearAllObj(true);
    EXPECT_FALSE(virus->IsUsing());
    EXPECT_FALSE(launcher->IsUsing());
    EXPECT_FALSE(virus->gameObject().activeSelf());
    // Released views are moved under the pool's parent, so they no longer hang in a board layer.
    EXPECT_EQ(virus->transform().parent(), board->objectPoolTr.Get());
    EXPECT_TRUE(board->ListUseBlock().empty());
    EXPECT_TRUE(board->BlockObjectList().empty());
    EXPECT_EQ(board->SpawnBlockObj(), nullptr);
    EXPECT_FALSE(preview->Block());
    EXPECT_FALSE(preview->gameObject().activeSelf());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 0u);
}

TEST_F(PlacementTest, ClearAllWithoutTheLauncherKeepsOnlyIt) {
    PuxGameBaseObj* virus = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 1), nullptr, false);
    PuxGameBaseObj* launcher = board->PopEmptyBlockObj(proto::BLOCK_TYPE_PILL_TWO);
    launcher->SetSkin(Model(proto::BLOCK_TYPE_PILL_TWO, {2500, -1000}));
    board->SpawnBlockObj(launcher);
    board->ClearAllObj(false);
    EXPECT_FALSE(virus->IsUsing());
    EXPECT_TRUE(launcher->IsUsing());
    // The launcher pill must stay in the list in use and remain registered, or the player would
    // have a visible pill that the board no longer knows.
    ASSERT_EQ(board->ListUseBlock().size(), 1u);
    EXPECT_EQ(board->ListUseBlock()[0].Get(), launcher);
    EXPECT_EQ(board->SpawnBlockObj(), launcher);
    // Without a launcher pill every block view goes.
    board->SpawnBlockObj(nullptr);
    // With no launcher registered there is nothing to spare, so the former launcher pill is
    // released even though the argument is false.
    board->ClearAllObj(false);
    EXPECT_FALSE(launcher->IsUsing());
    EXPECT_TRUE(board->ListUseBlock().empty());
}

TEST_F(PlacementTest, FindingAnIdNoPieceShowsThrows) {
    board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 41), nullptr, false);
    // The two lookups differ only for an unknown id: FindBlockOrNull gives null, while FindBlock
    // throws.
    EXPECT_NE(board->FindBlockOrNull(41), nullptr);
    EXPECT_EQ(board->FindBlockOrNull(42), nullptr);
    // A try block is used instead of EXPECT_THROW because the message is checked too. It has to
    // name the id that was asked for.
    try {
        board->FindBlock(42);
        ADD_FAILURE() << "no exception";
    } catch (const NotFoundBlockException& e) {
        EXPECT_STREQ(e.what(), "Couldn't find block with given ID: 42");
    }
}

TEST_F(PlacementTest, CoinBricksPayUntilTheirLastHitMakesThemRock) {
    PuxGameBaseObj* brick = board->SetBlock(Info(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, 1, 1, 50), nullptr, false);
    // The hit record starts as a copy of the brick's data, and its hp is then set by hand to
    // choose the stage of the brick.
    PuxUpdateBreak::Data hit(*brick->Block(), true);
    hit.hp = 2;
    // At hp 2 the brick pays one coin and stays a brick, which false reports.
    EXPECT_FALSE(board->BreakBonusBrick(*brick, hit));
    EXPECT_EQ(board->coins, 1);
    hit.hp = 1;
    // At hp 1 it turns to rock and true is returned. This hit adds an effect but no coin, so the
    // total stays at 1.
    EXPECT_TRUE(board->BreakBonusBrick(*brick, hit));
    EXPECT_EQ(brick->Block()->Type(), proto::BLOCK_TYPE_GIMMICK_ROCK);
    EXPECT_EQ(board->brickEffects.size(), 1u);
    EXPECT_EQ(board->coins, 1);
}

TEST_F(PlacementTest, AForcedReturnForgetsTheModel) {
    PuxGameBaseObj* obj = board->SetBlock(Info(proto::BLOCK_TYPE_VIRUS, 1, 1, 60), nullptr, false);
    // Returns a single view outside the normal flow. The model is detached and the view leaves
    // both the list in use and the pool's active count.
    board->ForceToReturnUseBlock(*obj);
    EXPECT_FALSE(obj->Block());
    EXPECT_FALSE(obj->IsUsing());
    EXPECT_TRUE(board->ListUseBlock().empty());
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockVirus), 0u);
}

}  // namespace
}  // namespace tavor::testing
