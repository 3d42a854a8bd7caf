/*
 * Tests how new lines enter at the top of the board, at two levels. The insertion cases mostly
 * give a block list straight to PuxGameLogic::OnGameNewLineSig and then compare cells, block
 * positions and update records. The schedule cases go through PuxGameRegen: launches and fixed
 * steps start countdowns, an expired countdown sends a reserve row to ForwardingBoard, and the
 * board counts it and passes it to the same logic. The fixture must initialise the logic before it
 * starts the regenerator.
 */
#include "rules/logic/PuxGameRegen.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateDestroy.h"

namespace tavor {
namespace {

using ADD = PuxGameLogic::ADDCELL_TYPE;
using CT = PuxUpdateBase::CHANGE_TYPE;
using test::B;
using test::R;
// Row 0 is the bottom and H - 1 = 7 the top. A line lowers y by one, so a block in row 3 is in row
// 2 afterwards, and a block in row 0 leaves the board.
constexpr std::int32_t W = 6;
constexpr std::int32_t H = 8;

// A step length that floats hold exactly, so countdowns end on known steps.
class QuarterStepServices : public RulesServices {
public:
    float FixedDeltaTime() const override { return 0.25f; }
    // Added to the stage's regenUsePillCount by PuxGameRegen::Init, so a bonus of 1 on a rule of 1
    // asks for 2 launches per batch.
    std::int32_t BonusRegenCountValue() const override { return bonus; }
    std::int32_t bonus = 0;
};

// Stands between the regenerator and the logic. It keeps copies of what was sent before forwarding
// it, so one call shows both the message and its effect on the cells. It does not own the logic,
// which must outlive it.
class ForwardingBoard : public PuxGameRegenBoard {
public:
    explicit ForwardingBoard(PuxGameLogic& l) : logic(l) {}
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override {
        ++lines;
        lastBlocks = listBlock;
        lastHEdge = listHEdge;
        lastVEdge = listVEdge;
        logic.OnGameNewLineSig(listBlock, listHEdge, listVEdge);
    }
    bool IsPlaying() const override { return playing; }
    std::int32_t DisplayVirusCount() const override { return virusCount; }

    PuxGameLogic& logic;
    int lines = 0;
    bool playing = true;
    std::int32_t virusCount = 99;
    BlockList lastBlocks;
    std::vector<EdgePtr> lastHEdge;
    std::vector<EdgePtr> lastVEdge;
};

// Builds a stage without blocks but with regenLine reserve rows. The reserve arrays are indexed by
// column first, then by row, and row 0 enters first.
std::shared_ptr<MapInfo> EmptyMap(std::int32_t regenLine) {
    auto map = std::make_shared<MapInfo>();
    map->width = W;
    map->height = H;
    map->regenLine = regenLine;
    if (regenLine > 0) {
        map->regenMap.assign(W, std::vector<MapInfo::Block>(static_cast<std::size_t>(regenLine)));
        map->regenMapHEdge.assign(W, std::vector<MapInfo::Edge>(static_cast<std::size_t>(regenLine)));
        // Vertical edges also stand on the two outer sides, so 6 columns need 7 columns of edges.
        map->regenMapVEdge.assign(W + 1, std::vector<MapInfo::Edge>(static_cast<std::size_t>(regenLine)));
    }
    return map;
}

class NewLineTest : public ::testing::Test {
protected:
    // Can run twice in a test: SetUp loads an empty stage and the test may load its own over it.
    // Results are cleared after logic.Init so that loading records are not taken for records of a
    // line. regen.Init follows OnStart because it takes its settings through the logic given
    // there.
    void Load(std::shared_ptr<MapInfo> m) {
        map = std::move(m);
        logic.Init(map, 11);
        logic.UpdateResult().Clear();
        regen.OnStart(&logic, &board);
        regen.Init();
    }
    void SetUp() override { Load(EmptyMap(0)); }

    BlockPtr Make(proto::BlockType type, Point main, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        return test::MakeBlock(logic, type, main, rot, R, B);
    }
    BlockPtr Place(proto::BlockType type, Point main, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        auto b = Make(type, main, rot);
        EXPECT_TRUE(logic.AddCellData(b, ADD::BLOCK_IN_STARTMAP));
        return b;
    }
    // One incoming line (or several) of width entries each.
    BlockList Line(std::size_t lines = 1) { return BlockList(lines * W); }
    // The records of the insertion alone.
    void Insert(const BlockList& list) {
        logic.UpdateResult().Clear();
        logic.OnGameNewLineSig(list, {}, {});
    }
    PuxGameBlock* At(Point p) { return logic.MainCellData.At(p).block.get(); }
    template <class T>
    std::vector<std::shared_ptr<T>> Records() { return test::RecordsOf<T>(logic); }

    std::shared_ptr<MapInfo> map;
    // services, logic and board are declared in this order because each one is passed to the
    // constructor of the next.
    QuarterStepServices services;
    PuxGameLogic logic{&services};
    ForwardingBoard board{logic};
    PuxGameRegen regen;
};

// ---- Insertion -------------------------------------------------------------------

TEST_F(NewLineTest, ReserveRowEntersAtTheTopAndPushesTheBoardDown) {
    auto m = EmptyMap(2);
    m->regenMap[1][0].blockType = proto::BLOCK_TYPE_VIRUS;
    m->regenMap[1][0].colorType1 = B;
    m->regenMap[4][0].blockType = proto::BLOCK_TYPE_GIMMICK_ROCK;
    m->regenMap[2][1].blockType = proto::BLOCK_TYPE_VIRUS;
    m->regenMap[2][1].colorType1 = R;
    m->regenMapHEdge[3][0].edgeType = proto::EDGE_TYPE_CHAIN_SILVER;
    Load(m);
    auto old = Place(proto::BLOCK_TYPE_VIRUS, {1, 3});
    logic.UpdateResult().Clear();

    ASSERT_TRUE(regen.AddNewLine());
    EXPECT_EQ(regen.CurLine(), 1);
    ASSERT_EQ(board.lastBlocks.size(), static_cast<std::size_t>(W));
    ASSERT_EQ(board.lastHEdge.size(), static_cast<std::size_t>(W));
    ASSERT_EQ(board.lastVEdge.size(), static_cast<std::size_t>(W + 1));
    EXPECT_TRUE(board.lastHEdge[3]);
    EXPECT_FALSE(board.lastHEdge[0]);

    EXPECT_EQ(At({1, 2}), old.get());
    EXPECT_EQ(At({1, 3}), nullptr);
    ASSERT_NE(At({1, H - 1}), nullptr);
    EXPECT_EQ(At({1, H - 1})->Type(), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(At({1, H - 1})->blockData.colorType1, B);
    EXPECT_TRUE(At({1, H - 1})->IsRegenVirus);
    EXPECT_EQ(At({4, H - 1})->Type(), proto::BLOCK_TYPE_GIMMICK_ROCK);
    EXPECT_EQ(At({0, H - 1}), nullptr);

    // Move record first, then the add record, in creation order.
    auto moves = Records<PuxUpdateMoveBlock>();
    auto adds = Records<PuxUpdateAddCell>();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_LT(moves[0]->priority, adds[0]->priority);
    EXPECT_EQ(moves[0]->changeType, CT::RegenCell);
    // Move data comes in pairs, the cell left and then the cell entered, so one block of one cell
    // gives 2 entries, here rows 3 and 2.
    ASSERT_EQ(moves[0]->data.size(), 2u);
    EXPECT_EQ(moves[0]->data[0].posy(), 3);
    EXPECT_EQ(moves[0]->data[1].posy(), 2);
    EXPECT_EQ(adds[0]->data.size(), 2u);
    EXPECT_FALSE(regen.EndRegen());

    ASSERT_TRUE(regen.AddNewLine());
    EXPECT_TRUE(regen.EndRegen());
    EXPECT_EQ(At({1, 1}), old.get());
    EXPECT_EQ(At({1, H - 2})->blockData.colorType1, B);
    EXPECT_EQ(At({2, H - 1})->blockData.colorType1, R);
    EXPECT_FALSE(regen.AddNewLine());
    EXPECT_EQ(board.lines, 2);
}

TEST_F(NewLineTest, EmptyReserveRowStillMovesEverythingDown) {
    Load(EmptyMap(1));
    auto v = Place(proto::BLOCK_TYPE_VIRUS, {0, 5});
    ASSERT_TRUE(regen.AddNewLine());
    EXPECT_EQ(At({0, 4}), v.get());
    EXPECT_EQ(v->blockData.point, Point(0, 4));
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_NONE);
}

TEST_F(NewLineTest, TwoLinesInOneCall) {
    auto v = Place(proto::BLOCK_TYPE_VIRUS, {3, 4});
    BlockList list = Line(2);
    // The index is line * W + column, and the first line of the list ends up on top: index 3 lands
    // in row 7, index 6 + 3 in row 6. The point given to Make does not matter, since insertion
    // sets the real one.
    list[3] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    list[W + 3] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    list[W + 5] = Make(proto::BLOCK_TYPE_GIMMICK_ROCK, {0, 0});
    Insert(list);
    EXPECT_EQ(At({3, 2}), v.get());
    EXPECT_EQ(At({3, H - 1}), list[3].get());
    EXPECT_EQ(At({3, H - 2}), list[W + 3].get());
    EXPECT_EQ(At({5, H - 2}), list[W + 5].get());
    EXPECT_EQ(At({5, H - 1}), nullptr);
}

TEST_F(NewLineTest, EntriesPastTheLastWholeLineAreIgnored) {
    BlockList list = Line(1);
    list.push_back(Make(proto::BLOCK_TYPE_VIRUS, {0, 0}));
    // 7 entries / 6 columns = 1 whole line. The virus at index 6 would be column 0 of a second
    // line and is dropped, so column 0 stays empty.
    Insert(list);
    for (std::int32_t y = 0; y < H; ++y) EXPECT_EQ(At({0, y}), nullptr) << y;
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_NONE);

    // Fewer entries than a line: nothing happens at all.
    auto v = Place(proto::BLOCK_TYPE_VIRUS, {0, 3});
    logic.UpdateResult().Clear();
    Insert(BlockList(W - 1));
    EXPECT_EQ(At({0, 3}), v.get());
    EXPECT_TRUE(logic.UpdateResult().resultList.empty());
}

TEST_F(NewLineTest, PillsMoveWithBothHalves) {
    // With rotation 0 the main cell is the left half, (1, 3) beside (2, 3); with rotation 90 it is
    // the upper half, (4, 5) over (4, 4). The standing pill is the harder case, because its upper
    // half moves into the cell its lower half is leaving.
    auto flat = Place(proto::BLOCK_TYPE_PILL_TWO, {1, 3}, proto::ROTATION_TYPE_0);
    auto standing = Place(proto::BLOCK_TYPE_PILL_TWO, {4, 5}, proto::ROTATION_TYPE_90);
    Insert(Line());

    EXPECT_EQ(At({1, 2}), flat.get());
    EXPECT_EQ(At({2, 2}), flat.get());
    EXPECT_EQ(At({1, 3}), nullptr);
    EXPECT_EQ(logic.MainCellData.At(1, 2).linkData, Point(2, 2));
    EXPECT_EQ(logic.MainCellData.At(2, 2).linkData, Point(1, 2));
    EXPECT_EQ(flat->GetCurMainCell(), Point(1, 2));

    EXPECT_EQ(At({4, 4}), standing.get());
    EXPECT_EQ(At({4, 3}), standing.get());
    EXPECT_EQ(At({4, 5}), nullptr);
    EXPECT_EQ(logic.MainCellData.At(4, 4).linkData, Point(4, 3));
    EXPECT_EQ(logic.MainCellData.At(4, 3).linkData, Point(4, 4));
    EXPECT_EQ(standing->GetCurMainCell(), Point(4, 4));

    // Each half is recorded from the cell it really left.
    auto moves = Records<PuxUpdateMoveBlock>();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0]->data.size(), 8u);
    for (std::size_t i = 0; i < moves[0]->data.size(); i += 2) {
        EXPECT_EQ(moves[0]->data[i].posy(), moves[0]->data[i + 1].posy() + 1);
        EXPECT_EQ(moves[0]->data[i].posx(), moves[0]->data[i + 1].posx());
    }
}

// ---- Walls -----------------------------------------------------------------------

TEST_F(NewLineTest, WallStaysAndIsNeverOverwritten) {
    // A wall stays put unless the first line of the list brings a wall in its column. This line is
    // empty, so the wall in row 5 holds the viruses in rows 6 and 7, while the virus in column 3
    // drops from row 6 to 5.
    auto wall = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {2, 5});
    auto above = Place(proto::BLOCK_TYPE_VIRUS, {2, 6});
    auto higher = Place(proto::BLOCK_TYPE_VIRUS, {2, 7});
    auto beside = Place(proto::BLOCK_TYPE_VIRUS, {3, 6});
    // Column 1 is free below this pill, but a pill moves as a whole, so the wall at (2, 2) under
    // its right half holds both halves.
    auto flatOver = Place(proto::BLOCK_TYPE_PILL_TWO, {1, 3}, proto::ROTATION_TYPE_0);
    auto lowWall = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {2, 2});
    Insert(Line());

    EXPECT_EQ(At({2, 5}), wall.get());
    EXPECT_EQ(At({2, 2}), lowWall.get());
    // Held on the wall: the blocks above it stay, each in its own cell.
    EXPECT_EQ(At({2, 6}), above.get());
    EXPECT_EQ(At({2, 7}), higher.get());
    EXPECT_EQ(above->GetCurMainCell(), Point(2, 6));
    EXPECT_EQ(At({3, 5}), beside.get());
    // The flat pill's right half would land on the low wall: it stays.
    EXPECT_EQ(At({1, 3}), flatOver.get());
    EXPECT_EQ(At({2, 3}), flatOver.get());
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_NONE);
}

TEST_F(NewLineTest, BlockWithRoomAboveAWallStopsRightOnIt) {
    auto wall = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {0, 2});
    auto v = Place(proto::BLOCK_TYPE_VIRUS, {0, 4});
    // Two lines would take the virus from row 4 to row 2, where the wall is. It moves as far as
    // there is room and stops in row 3.
    Insert(Line(2));
    EXPECT_EQ(At({0, 2}), wall.get());
    EXPECT_EQ(At({0, 3}), v.get());
    EXPECT_EQ(At({0, 4}), nullptr);
}

TEST_F(NewLineTest, WallMovesWhenTheFirstLineBringsOneInItsColumn) {
    auto wall = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {2, 5});
    BlockList list = Line();
    list[2] = Make(proto::BLOCK_TYPE_GIMMICK_WALL, {0, 0});
    Insert(list);
    EXPECT_EQ(At({2, 4}), wall.get());
    EXPECT_EQ(At({2, H - 1}), list[2].get());
}

TEST_F(NewLineTest, IncomingBlockGoesBelowTheWallsAtTheTop) {
    auto w1 = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {2, H - 1});
    auto w2 = Place(proto::BLOCK_TYPE_GIMMICK_WALL, {2, H - 2});
    BlockList list = Line();
    list[2] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    // Rows 7 and 6 hold walls that stay, so the virus enters at row 5, the first cell below them,
    // and its stored point must agree.
    Insert(list);
    EXPECT_EQ(At({2, H - 1}), w1.get());
    EXPECT_EQ(At({2, H - 2}), w2.get());
    EXPECT_EQ(At({2, H - 3}), list[2].get());
    EXPECT_EQ(list[2]->blockData.point, Point(2, H - 3));
}

// ---- Locks and colours --------------------------------------------------------------

TEST_F(NewLineTest, LockStatusDroppedWithoutAListedLockOfItsColour) {
    auto m = EmptyMap(1);
    m->regenMap[0][0].blockType = proto::BLOCK_TYPE_VIRUS;
    m->regenMap[0][0].colorType1 = R;
    // The last status in the list is the top one, and a lock status carries its colour as the
    // value. Column 0 has a blue lock over ice, so dropping the lock makes the ice show.
    m->regenMap[0][0].statusInfoList = std::make_shared<MapInfo::StatusList>(
        MapInfo::StatusList{{proto::BLOCK_STATUS_ICE, 1}, {proto::BLOCK_STATUS_LOCKED, static_cast<int>(B)}});
    // Copying the block copies only the shared pointer to its status list. Column 1 is therefore
    // given a new list; editing the shared one would change column 0 too.
    m->regenMap[1][0] = m->regenMap[0][0];
    m->regenMap[1][0].statusInfoList = std::make_shared<MapInfo::StatusList>(
        MapInfo::StatusList{{proto::BLOCK_STATUS_LOCKED, static_cast<int>(R)}});
    Load(m);
    // A red lock stands on the board; no blue one does.
    Place(proto::BLOCK_TYPE_GIMMICK_LOCK, {5, 3});
    ASSERT_EQ(logic.listAllGimmickLock.size(), 1u);

    ASSERT_TRUE(regen.AddNewLine());
    ASSERT_NE(At({0, H - 1}), nullptr);
    EXPECT_EQ(At({0, H - 1})->blockData.TopStatus().status, proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(At({1, H - 1})->blockData.TopStatus().status, proto::BLOCK_STATUS_LOCKED);
    // The stage's reserve layout keeps its lock for a later play.
    EXPECT_EQ(m->regenMap[0][0].TopStatus().status, proto::BLOCK_STATUS_LOCKED);
}

TEST_F(NewLineTest, RandomColoursOfIncomingBlocksAreDrawn) {
    // A single choice in each list makes the draws predictable and shows which list is used: the
    // virus draws from possibleRandomVirusList, the lock from playColor.
    logic.playColor = {proto::COLOR_TYPE_YELLOW};
    logic.possibleRandomVirusList = std::vector<MapInfo::ColorCount>{{proto::COLOR_TYPE_GREEN, 1}};
    BlockList list = Line();
    list[0] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    list[0]->blockData.colorType1 = proto::COLOR_TYPE_RANDOM;
    list[1] = Make(proto::BLOCK_TYPE_GIMMICK_LOCK, {0, 0});
    list[1]->blockData.colorType1 = proto::COLOR_TYPE_RANDOM;
    Insert(list);
    EXPECT_EQ(list[0]->blockData.colorType1, proto::COLOR_TYPE_GREEN);
    EXPECT_EQ(list[1]->blockData.colorType1, proto::COLOR_TYPE_YELLOW);
}

// ---- Pushed off the board -----------------------------------------------------------

TEST_F(NewLineTest, PushedOffSetsFailOnceAndTheLineCompletes) {
    // One line takes this virus, the flat pill and the lower half of the standing pill to row -1.
    // The standing pill leaves as a whole, so its upper half does not come to rest on (4, 0).
    auto low = Place(proto::BLOCK_TYPE_VIRUS, {0, 0});
    auto flat = Place(proto::BLOCK_TYPE_PILL_TWO, {2, 0}, proto::ROTATION_TYPE_0);
    auto standing = Place(proto::BLOCK_TYPE_PILL_TWO, {4, 1}, proto::ROTATION_TYPE_90);
    auto later = Place(proto::BLOCK_TYPE_VIRUS, {5, 3});
    BlockList list = Line();
    list[1] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    Insert(list);

    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_FAIL);
    EXPECT_EQ(At({0, 0}), nullptr);
    EXPECT_EQ(low->blockData.point, Point(0, -1));
    EXPECT_EQ(At({2, 0}), nullptr);
    EXPECT_EQ(At({3, 0}), nullptr);
    EXPECT_EQ(At({4, 0}), nullptr);
    EXPECT_EQ(At({4, 1}), nullptr);
    // Pills that left keep their lists.
    EXPECT_NE(std::find(logic.listUseBlock.begin(), logic.listUseBlock.end(), flat), logic.listUseBlock.end());
    // The rest of the line still happens.
    EXPECT_EQ(At({5, 2}), later.get());
    EXPECT_EQ(At({1, H - 1}), list[1].get());
    auto moves = Records<PuxUpdateMoveBlock>();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_GE(moves[0]->data.size(), 2u);
    EXPECT_EQ(moves[0]->data[1].posy(), -1);
    EXPECT_EQ(Records<PuxUpdateAddCell>().size(), 1u);
    EXPECT_EQ(Records<PuxUpdateMoveEdge>().size(), 1u);

    // An end type already set stays.
    logic.UpdateResult().Clear();
    logic.UpdateResult().gameEndType = proto::GAME_END_TYPE_CLEAR;
    // Three lines take the virus in column 5 from row 2 to row -1, which would be another fail,
    // yet the clear set before is kept.
    logic.OnGameNewLineSig(Line(3), {}, {});
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(At({5, 2}), nullptr);
}

// ---- Edges and remembered positions ---------------------------------------------------

TEST_F(NewLineTest, EdgesShiftAndThoseBelowRowZeroAreDestroyed) {
    PuxUpdateAddEdge rec(logic.UpdateResult().Priority());
    auto gone = logic.NewPuxGameEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, {0, 0}, proto::EDGE_TYPE_CHAIN_GOLD);
    auto kept = logic.NewPuxGameEdge(proto::EDGE_DIR_TYPE_VERTICAL, {1, 3}, proto::EDGE_TYPE_CHAIN_SILVER);
    ASSERT_TRUE(logic.AddEdgeData(gone, {0, 0}, ADD::BLOCK_IN_STARTMAP, rec));
    ASSERT_TRUE(logic.AddEdgeData(kept, {1, 3}, ADD::BLOCK_IN_STARTMAP, rec));
    // These lists remember positions apart from the cells, so they must shift with the lines or
    // they would point one row too high: (3, 2) becomes (3, 1), and (1, 1) becomes (1, 0).
    logic.listBigCoin.push_back({true, {3, 2}, {2, 2}});
    logic.listLockCoinData.push_back({{7}, {Point(1, 1)}});
    Insert(Line());

    EXPECT_FALSE(logic.edgeHData.At(0, 0).edge);
    EXPECT_EQ(logic.edgeVData.At(1, 2).edge, kept);
    EXPECT_FALSE(logic.edgeVData.At(1, 3).edge);
    auto destroys = Records<PuxUpdateDestroy>();
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0]->id, gone->ID);
    auto moves = Records<PuxUpdateMoveEdge>();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0]->listData.size(), 1u);
    EXPECT_EQ(moves[0]->listData[0].nextPos, Point(1, 2));
    EXPECT_EQ(moves[0]->changeType, CT::RegenEdge);
    EXPECT_EQ(logic.listBigCoin[0].position, Point(3, 1));
    EXPECT_EQ(logic.listLockCoinData[0].positionList[0], Point(1, 0));
}

TEST_F(NewLineTest, ReserveBigCoinAndAsteroidEnterWhenTheirRowComesIn) {
    // Reserve objects wait at positions above the board and come down one row per line. The
    // asteroid in row 8 reaches the top row 7 with the first line; the coin in row 10 passes 9 and
    // 8 and enters with the third.
    logic.listRegenBigCoin.push_back({false, {1, H + 2}, {2, 1}});
    logic.listRegenAsteroid.push_back({false, {4, H}, {1, 1}});
    Insert(Line());
    ASSERT_EQ(logic.listRegenAsteroid.size(), 0u);
    ASSERT_EQ(logic.listAsteroid.size(), 1u);
    EXPECT_EQ(logic.AsteroidCellData.At(4, H - 1).block, logic.listAsteroid[0]);
    EXPECT_EQ(logic.listAsteroid[0]->blockData.hp, 1);
    EXPECT_EQ(logic.listRegenBigCoin.size(), 1u);

    Insert(Line());
    EXPECT_EQ(logic.listRegenBigCoin.size(), 1u);
    EXPECT_EQ(logic.BehindCellData.At(1, H - 1).block, nullptr);
    // Viruses of the entering line cover the coin, so it is not collected.
    BlockList third = Line();
    third[1] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    third[2] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    Insert(third);
    EXPECT_TRUE(logic.listRegenBigCoin.empty());
    ASSERT_EQ(logic.listBigCoin.size(), 1u);
    EXPECT_EQ(logic.listBigCoin[0].position, Point(1, H - 1));
    auto coin = logic.BehindCellData.At(1, H - 1).block;
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->Type(), proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
    EXPECT_EQ(logic.BehindCellData.At(2, H - 1).block, coin);
    // The asteroid moved down with the lines, footprint and all.
    EXPECT_EQ(logic.AsteroidCellData.At(4, H - 3).block, logic.listAsteroid[0]);
}

TEST_F(NewLineTest, ReserveObjectSkippedOverByTwoLinesStillEnters) {
    // Row 9 minus two lines is row 7. Entry has to be judged by the whole call, because after one
    // line alone the object would be in row 8, still off the board.
    logic.listRegenBigCoin.push_back({false, {0, H + 1}, {1, 1}});
    BlockList list = Line(2);
    list[0] = Make(proto::BLOCK_TYPE_VIRUS, {0, 0});
    Insert(list);
    EXPECT_TRUE(logic.listRegenBigCoin.empty());
    EXPECT_TRUE(logic.BehindCellData.At(0, H - 1).block);
}

// ---- Scheduling ------------------------------------------------------------------------

class RegenScheduleTest : public NewLineTest {
protected:
    void SetUp() override {
        auto m = EmptyMap(10);
        m->rule.regenUsePillCount = 3;
        m->rule.regenDownLineCount = 2;
        m->rule.regenTime = 1;  // four steps of 0.25 s
        m->rule.regenMinVirusCount = 2;
        Load(m);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) regen.OnFixedUpdate();
    }
};

TEST_F(RegenScheduleTest, LaunchCountStartsABatchEveryThirdLaunch) {
    // A launch only queues timers, and they count down in OnFixedUpdate. Both lines of the batch
    // therefore come four steps later, when 4 * 0.25 s reaches the regenTime of 1 s. The next
    // batch waits for launch 6.
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    EXPECT_TRUE(regen.RegenPillCountTimer().empty());
    regen.OnEventLaunch();
    EXPECT_EQ(regen.RegenPillCountTimer().size(), 2u);
    Steps(3);
    EXPECT_EQ(board.lines, 0);
    Steps(1);
    EXPECT_EQ(board.lines, 2);  // both in the same step
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    EXPECT_TRUE(regen.RegenPillCountTimer().empty());
    regen.OnEventLaunch();  // the sixth
    EXPECT_EQ(regen.RegenPillCountTimer().size(), 2u);
}

TEST_F(RegenScheduleTest, TimersStandStillOutsidePlay) {
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    // Outside play neither the countdowns nor the virus count check advance: 20 steps use up no
    // time and a count of 0 starts no batch. Play then still needs the full four steps.
    board.playing = false;
    board.virusCount = 0;
    Steps(20);
    EXPECT_EQ(board.lines, 0);
    EXPECT_TRUE(regen.RegenMinVirusTimer().empty());
    board.playing = true;
    board.virusCount = 99;
    Steps(4);
    EXPECT_EQ(board.lines, 2);
}

TEST_F(RegenScheduleTest, LaunchCountOfZeroOrBelowNeverFires) {
    struct Case {
        std::int32_t count;
        std::int32_t bonus;
    };
    // A sum of 0 or less switches launch batches off: 1 + -3 = -2 is reported as 0.
    for (const Case c : {Case{0, 0}, Case{1, -3}}) {
        map->rule.regenUsePillCount = c.count;
        services.bonus = c.bonus;
        regen.Init();
        EXPECT_EQ(regen.RegenPillCount(), 0);
        for (int i = 0; i < 10; ++i) regen.OnEventLaunch();
        EXPECT_TRUE(regen.RegenPillCountTimer().empty()) << c.count << " " << c.bonus;
    }
    map->rule.regenUsePillCount = 1;
    services.bonus = 1;
    regen.Init();
    EXPECT_EQ(regen.RegenPillCount(), 2);
}

TEST_F(RegenScheduleTest, LowVirusCountStartsABatchAtTheThreshold) {
    board.virusCount = 3;
    regen.OnFixedUpdate();
    EXPECT_TRUE(regen.RegenMinVirusTimer().empty());
    board.virusCount = 2;
    regen.OnFixedUpdate();
    EXPECT_EQ(regen.RegenMinVirusTimer().size(), 2u);
    // Three steps are enough, because the step that queued the batch already counted 0.25 s of it.
    // The virus count stays low meanwhile, but no second batch is queued while one is pending.
    Steps(3);
    EXPECT_EQ(board.lines, 2);
    EXPECT_TRUE(regen.RegenMinVirusTimer().empty());
    regen.OnFixedUpdate();  // still low: the next batch starts
    EXPECT_EQ(regen.RegenMinVirusTimer().size(), 2u);
}

TEST_F(RegenScheduleTest, ExhaustedReserveClearsEveryPendingLine) {
    // regenLine sets the limit here, though regenMap still holds 10 rows. Six launches queue 2 * 2
    // = 4 lines and the virus count of 0 adds more, but there are only 2 rows to send. Running out
    // empties both queues and sets the launch count to 0.
    map->regenLine = 2;
    regen.Init();
    for (int i = 0; i < 3; ++i) regen.OnEventLaunch();
    for (int i = 0; i < 3; ++i) regen.OnEventLaunch();
    ASSERT_EQ(regen.RegenPillCountTimer().size(), 4u);
    board.virusCount = 0;
    Steps(4);
    EXPECT_EQ(board.lines, 2);
    EXPECT_TRUE(regen.EndRegen());
    EXPECT_TRUE(regen.RegenPillCountTimer().empty());
    EXPECT_TRUE(regen.RegenMinVirusTimer().empty());
    EXPECT_EQ(regen.RegenPillCount(), 0);
    for (int i = 0; i < 6; ++i) regen.OnEventLaunch();
    EXPECT_TRUE(regen.RegenPillCountTimer().empty());
}

TEST_F(RegenScheduleTest, WildLineCountIsBounded) {
    // Read when a batch starts, so no new Init is needed. Without a limit the third launch would
    // queue two billion timers.
    map->rule.regenDownLineCount = 2'000'000'000;
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    regen.OnEventLaunch();
    EXPECT_EQ(regen.RegenPillCountTimer().size(), static_cast<std::size_t>(MapInfo::MaxRegenLine));
}

TEST(PuxGameRegenWithoutStart, NeverRegenerates) {
    // No logic or board is attached, so these calls have to return without using them, and
    // EndRegen already reports true.
    PuxGameRegen regen;
    regen.Init();
    regen.OnEventLaunch();
    regen.OnFixedUpdate();
    EXPECT_FALSE(regen.AddNewLine());
    EXPECT_TRUE(regen.EndRegen());
}

}  // namespace
}  // namespace tavor
