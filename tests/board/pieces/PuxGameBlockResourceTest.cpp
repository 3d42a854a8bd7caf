/*
 * Checks how PuxGameBlockResource picks a template for a block, skin, status or edge type and how
 * its pools hand views out and take them back. A typical test takes a view by its proto type,
 * looks at the name of its game object, gives it back and then reads ActiveCount (handed out) and
 * IdleCount (waiting). The pools are static state shared by these calls, and several tests expect
 * absolute counts, so they depend on starting with no views handed out. The last tests cover
 * releasing, views or templates destroyed from outside, and preloading for a whole board.
 */
#include "board/pieces/PuxGameBlockResource.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "board/pieces/PieceFixture.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "board/pieces/PuxGameEdgeBaseObj.h"

namespace tavor::testing {
namespace {

using BO = BlockObjectTypes;

// One row of the mapping table. The name becomes the test's suffix, so it must be unique among the
// rows and hold only characters that gtest accepts in a test name.
struct KindCase {
    const char* name;
    proto::BlockType type;
    BlockObjectTypes kind;
    // gtest finds this through argument-dependent lookup and prints the row's name in a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const KindCase& row, std::ostream* os) { *os << row.name; }
};

class BlockKindTest : public PieceTest, public ::testing::WithParamInterface<KindCase> {};

// The mapping is checked on its own before a view is taken, so a wrong kind can be told from a
// kind served by the wrong template.
TEST_P(BlockKindTest, TypeIsServedByItsKindsTemplate) {
    const KindCase& c = GetParam();
    EXPECT_EQ(PuxGameBlockResource::BlockKindOf(c.type), c.kind);
    PuxGameBaseObj* view = PuxGameBlockResource::GetBlockObject(c.type);
    ASSERT_NE(view, nullptr);
    // A copy of the kind's template carries the kind's asset name.
    EXPECT_EQ(view->gameObject().name(), std::string(ToString(c.kind)) + "(Clone)");
    // The count is absolute: PillOne and PillTwo both expect exactly one active BlockPill, so a
    // view left over from an earlier case would fail the later one.
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(c.kind), 1u);
}

// The rows include types that share a kind: both pills map to BlockPill, while Hole, StoneOne and
// None map to the plain Block. The lambda turns a row's name into the suffix of its test.
INSTANTIATE_TEST_SUITE_P(
    Types, BlockKindTest,
    ::testing::Values(KindCase{"PillOne", proto::BLOCK_TYPE_PILL_ONE, BO::BlockPill},
                      KindCase{"PillTwo", proto::BLOCK_TYPE_PILL_TWO, BO::BlockPill},
                      KindCase{"Ox", proto::BLOCK_TYPE_GIMMICK_OX, BO::BlockGimmickMask},
                      KindCase{"Hole", proto::BLOCK_TYPE_HOLE, BO::Block},
                      KindCase{"StoneOne", proto::BLOCK_TYPE_STONE_ONE, BO::Block},
                      KindCase{"None", proto::BLOCK_TYPE_NONE, BO::Block},
                      KindCase{"MissionCoinBrick", proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK,
                               BO::BlockGimmickBrick},
                      KindCase{"GimmickFlask", proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK, BO::BlockGimmickFlask},
                      KindCase{"Door", proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR, BO::BlockMissionLockedDoor},
                      KindCase{"RandomFlower", proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, BO::BlockHelpRandom},
                      KindCase{"BonusCountBox", proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, BO::BlockHelpBonusCntBox},
                      KindCase{"Asteroid", proto::BLOCK_TYPE_SPECIAL_ASTEROID, BO::BlockSpecialAsteroid}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, BothPillTypesShareOnePool) {
    PuxGameBaseObj* one = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_PILL_ONE);
    ASSERT_NE(one, nullptr);
    // No Return function is called here: the view goes back to its pool through its own switch
    // from in use to not in use.
    one->IsUsing(true);
    one->IsUsing(false);
    // The view a one-cell pill gave back serves a two-cell pill.
    EXPECT_EQ(TakeUntil(proto::BLOCK_TYPE_PILL_TWO, one), one);
}

TEST_F(PieceTest, VirusSkinsByTypeAndColour) {
    // A virus in a colour without a skin gives null, and so does a coloured block that is no
    // virus, so callers have to be ready for no skin.
    EXPECT_EQ(PuxGameBlockResource::GetVirusSkinObject(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_WHITE), nullptr);
    EXPECT_EQ(PuxGameBlockResource::GetVirusSkinObject(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED), nullptr);
    // Type and colour choose the skin together: MOVE_VIRUS with PURPLE gives MoveVirusPurple,
    // while VIRUS with RED gives VirusRed.
    PoolableBase* skin = PuxGameBlockResource::GetVirusSkinObject(proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_PURPLE);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->gameObject().name(), "MoveVirusPurple(Clone)");
    PoolableBase* red = PuxGameBlockResource::GetVirusSkinObject(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->gameObject().name(), "VirusRed(Clone)");
    PuxGameBlockResource::ReturnColorVirusSkinObject(skin);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(ColoredVirusSkinObjectTypes::MoveVirusPurple), 0u);
}

TEST_F(PieceTest, StatusOverlaysByStatus) {
    // A block without a status needs no overlay, so null is the regular answer here and no error.
    EXPECT_EQ(PuxGameBlockResource::GetBlockStatusObject(proto::BLOCK_STATUS_NONE), nullptr);
    PuxGameBlockStatusObj* helmetOff = PuxGameBlockResource::GetBlockStatusObject(proto::BLOCK_STATUS_HELMET_OFF);
    ASSERT_NE(helmetOff, nullptr);
    EXPECT_EQ(helmetOff->gameObject().name(), "BlockStatusMask(Clone)");
    PuxGameBlockResource::ReturnBlockStatusObject(helmetOff);
    // Helmet and HelmetOff share the mask overlay's pool.
    bool reused = false;
    // Other idle overlays may come out before the returned one, so views are taken until it turns
    // up. None is given back in between, which keeps the tries from seeing the same view again; 16
    // bounds the search.
    for (int i = 0; i < 16 && !reused; ++i) reused = PuxGameBlockResource::GetBlockStatusObject(proto::BLOCK_STATUS_HELMET) == helmetOff;
    EXPECT_TRUE(reused);
}

TEST_F(PieceTest, BundleAndAssetNamesOfAKind) {
    // The bundle name is the kind's name in lower case behind "block.", while the asset inside the
    // bundle keeps its capitals.
    EXPECT_EQ(PuxGameBlockResource::BundleNameOf("BlockHelpBonusCntBox"), "block.blockhelpbonuscntbox");
    // This loads the template itself and not a pooled copy, which is why the name expected below
    // has no "(Clone)" at its end.
    auto* view = PuxGameBlockResource::LoadBlockAsset<PuxGameBaseObj>("BlockHelpBonusCntBox");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name(), "BlockHelpBonusCntBox");
}

TEST_F(PieceTest, EdgeTypesAndEdgeViewsGoBackToTheEdgePool) {
    EXPECT_EQ(PuxGameBlockResource::EdgeKindOf(proto::EDGE_TYPE_CHAIN_SILVER), EdgeObjectTypes::EdgeChain);
    // An edge of type NONE still has a kind, EdgeBase, so it gets a view where a status of NONE
    // gets null.
    EXPECT_EQ(PuxGameBlockResource::EdgeKindOf(proto::EDGE_TYPE_NONE), EdgeObjectTypes::EdgeBase);
    PuxGameEdgeBaseObj* edge = PuxGameBlockResource::GetEdgeObject(proto::EDGE_TYPE_CHAIN_GOLD);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->gameObject().name(), "EdgeChain(Clone)");
    // Read after the edge was taken, so giving it back must raise the count by exactly one,
    // however many idle edges the pool already held.
    const size_t idle = PuxGameBlockResource::IdleCount(EdgeObjectTypes::EdgeChain);
    edge->IsUsing(true);
    edge->IsUsing(false);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(EdgeObjectTypes::EdgeChain), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(EdgeObjectTypes::EdgeChain), idle + 1);
    bool reused = false;
    // Taken as CHAIN_GOLD and asked for again as CHAIN_SILVER: both types draw from the EdgeChain
    // pool.
    for (int i = 0; i < 16 && !reused; ++i) reused = PuxGameBlockResource::GetEdgeObject(proto::EDGE_TYPE_CHAIN_SILVER) == edge;
    EXPECT_TRUE(reused);
}

TEST_F(PieceTest, ReturningTwiceOrAForeignObjectChangesNothing) {
    PuxGameBaseObj* view = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_VIRUS);
    ASSERT_NE(view, nullptr);
    const size_t idle = PuxGameBlockResource::IdleCount(BO::BlockVirus);
    PuxGameBlockResource::ReturnBlockObject(view);
    // The second return must be ignored. If the view were listed as idle twice, two later callers
    // could be given the same object.
    PuxGameBlockResource::ReturnBlockObject(view);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockVirus), idle + 1);
    // An edge view is not the block pool's to take.
    PuxGameEdgeBaseObj* edge = PuxGameBlockResource::GetEdgeObject(proto::EDGE_TYPE_NONE);
    ASSERT_NE(edge, nullptr);
    PuxGameBlockResource::ReturnBlockObject(edge);
    // The edge still counts as handed out in its own pool, so the refused return did not change
    // that pool either.
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(EdgeObjectTypes::EdgeBase), 1u);
}

TEST_F(PieceTest, ReleaseAllDestroysTheViewsAndLaterUsesCopyTheTemplateAgain) {
    PuxGameBaseObj* first = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_GIMMICK_ROCK);
    ASSERT_NE(first, nullptr);
    // The Ref lets the test ask later whether the view still lives without going through the raw
    // pointer, which may dangle by then.
    engine::Ref<PuxGameBaseObj> old(first);
    PuxGameBlockResource::ReleaseAllObjects();
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BO::BlockGimmickRock), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockGimmickRock), 0u);
    // The counts drop at once, but the old view is checked only after a frame has run, which
    // allows for destruction that is put off until then.
    engine().RunFrames(1);
    EXPECT_FALSE(old.IsAlive());
    PuxGameBaseObj* again = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_GIMMICK_ROCK);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
    EXPECT_EQ(again->gameObject().name(), "BlockGimmickRock(Clone)");
}

TEST_F(PieceTest, ViewsDestroyedBehindThePoolsBackAreSkipped) {
    PuxGameBaseObj* view = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_GIMMICK_WALL);
    ASSERT_NE(view, nullptr);
    view->IsUsing(true);
    view->IsUsing(false);
    // The view is idle in the pool at this point, so the pool is left with an entry for a dead
    // object. The next take has to pass over it and still deliver a living view.
    engine::DestroyImmediate(&view->gameObject());
    PuxGameBaseObj* next = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_GIMMICK_WALL);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
}

TEST_F(PieceTest, AKindWithoutTemplateGivesNoneAndIsReported) {
    // This local variable does not hide the namespace in the proto:: names below, because lookup
    // before :: considers only namespaces, types and templates.
    engine::GameObject* proto =
        engine().resources().Load("BuiltInAssetBundles/block.blockhelpflower/BlockHelpFlower");
    ASSERT_NE(proto, nullptr);
    // Destroying the loaded template makes the kind impossible to copy. The take must then give
    // null and log the bundle and asset names.
    engine().DestroyImmediate(proto);
    EXPECT_EQ(PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_HELP_FLOWER), nullptr);
    EXPECT_TRUE(LoggedError(
        "Failed to load requested block asset.(BundleName: block.blockhelpflower, AssetName: BlockHelpFlower)"));
    // Other kinds are not affected.
    EXPECT_NE(PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_HELP_SHELL), nullptr);
}

// The expected numbers follow from the 3 × 4 board: 12 cells give 12 views for a kind that occurs,
// and none for one that does not. How often a kind occurs makes no difference.
TEST_F(PieceTest, PreloadForBoardMakesOneViewPerCellOfEveryKindTheLayoutsHold) {
    MapInfo map;
    map.width = 3;
    map.height = 4;
    map.regenLine = 1;
    map.MakeEmptyLayouts();
    auto& a = map.startMap[0][0];
    a.blockType = proto::BLOCK_TYPE_VIRUS;
    a.colorType1 = proto::COLOR_TYPE_RED;
    // Only one block wears a helmet, yet 12 mask overlays are expected, since the status could
    // come to lie on each cell.
    a.AddStatus(proto::BLOCK_STATUS_HELMET, 0);
    auto& b = map.startMap[1][0];
    b.blockType = proto::BLOCK_TYPE_VIRUS;
    b.colorType1 = proto::COLOR_TYPE_RED;
    // Blue occurs only in the regeneration layout, so the count of blue skins shows that this
    // layout is scanned as well as the start layout.
    auto& c = map.regenMap[2][0];
    c.blockType = proto::BLOCK_TYPE_VIRUS;
    c.colorType1 = proto::COLOR_TYPE_BLUE;
    map.regenMap[0][0].blockType = proto::BLOCK_TYPE_HELP_SHELL;
    PuxGameBlockResource::PreloadForBoard(map);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockPill), 14u);  // cells, launcher and preview
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockVirus), 12u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockHelpShell), 12u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockGimmickRock), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(ColoredVirusSkinObjectTypes::VirusRed), 12u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(ColoredVirusSkinObjectTypes::VirusBlue), 12u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(ColoredVirusSkinObjectTypes::VirusYellow), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BlockStatusObjectTypes::BlockStatusMask), 12u);
    // A board full of viruses takes them all and grows nothing.
    for (int i = 0; i < 12; ++i) {
        PuxGameBaseObj* view = PuxGameBlockResource::GetBlockObject(proto::BLOCK_TYPE_VIRUS);
        ASSERT_NE(view, nullptr);
        // Views leave the pool inactive; showing them is left to whoever takes them.
        EXPECT_FALSE(view->gameObject().activeSelf());
    }
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockVirus), 0u);
    EXPECT_EQ(PuxGameBlockResource::ActiveCount(BO::BlockVirus), 12u);
    // A second board of the same stage finds them made.
    PuxGameBlockResource::PreloadForBoard(map);
    // The 12 viruses handed out above count towards the 12 wanted, so nothing is added. Counting
    // idle views alone would have made 12 more.
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockVirus), 0u);
    EXPECT_EQ(PuxGameBlockResource::IdleCount(BO::BlockPill), 14u);
}

}  // namespace
}  // namespace tavor::testing
