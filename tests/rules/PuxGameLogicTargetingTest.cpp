/*
 * Checks how the logic picks cells by weighted row bands and then moves, adds or replaces blocks
 * there. GetWeightedList puts the bands in a random order, the targeting and empty-place searches
 * work through candidates in them, and calls such as MoveVirusToRandom and AddRandomBlock write
 * the outcome to the grid and to updateResult. The draws come from one generator, so several tests
 * copy it and replay the same calls on the copy to predict both the result and the number of
 * draws. Row 0 is the bottom row, and the end row of a band is excluded.
 */
#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "MatchBoard.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateMoveBlock.h"

namespace tavor::test {
namespace {

using Table = std::vector<MapInfo::ProbabilityTable>;
using MOVE = PuxGameBlockState::MOVE_TYPE;

// Together these three filters pick plain viruses: the type is virus, there is no status, and the
// status value is 0.
const std::vector<proto::BlockType> kVirus = {proto::BLOCK_TYPE_VIRUS};
const std::vector<proto::BlockStatus> kFree = {proto::BLOCK_STATUS_NONE};
const std::vector<std::int32_t> kZero = {0};

// ---- Weighted lists ---------------------------------------------------------------------

TEST(GetWeightedList, SkipsZeroWeightsAndEmptyTables) {
    PuxRand rand;
    rand.Seed(3);
    // An entry holds a start row, an end row and a weight. One with weight 0 is left out
    // altogether rather than put last.
    EXPECT_EQ(PuxGameLogic::GetWeightedList(rand, Table{{0, 4, 0}, {4, 8, 100}}),
              (std::vector<RowRange>{{4, 8}}));
    EXPECT_TRUE(PuxGameLogic::GetWeightedList(rand, Table{}).empty());
    EXPECT_TRUE(PuxGameLogic::GetWeightedList(rand, Table{{0, 2, 0}}).empty());
}

TEST(GetWeightedList, DrawsEachEntryOnceInTheOrderOfTheDraws) {
    PuxRand rand;
    rand.Seed(99);
    // The copy starts from the same state, so equal calls on it give equal draws. It has to be
    // taken after seeding and before the call under test.
    PuxRand mirror = rand;
    const Table table{{0, 2, 30}, {2, 5, 50}, {5, 9, 20}};
    const auto list = PuxGameLogic::GetWeightedList(rand, table);

    // The same picks by hand: running totals over what is left.
    Table left = table;
    std::vector<RowRange> expected;
    while (!left.empty()) {
        std::int32_t sum = 0;
        for (const auto& e : left) sum += e.probability;
        // The first draw lies in 0..99: below 30 picks {0, 2}, 30 to 79 picks {2, 5}, and 80 or
        // more picks {5, 9}. If {2, 5} goes first, the next draw runs over 30 + 20 = 50.
        const std::int32_t c = mirror.Range(0, sum);
        std::int32_t run = 0;
        for (std::size_t i = 0; i < left.size(); ++i) {
            run += left[i].probability;
            if (run > c) {
                expected.emplace_back(left[i].lowY, left[i].y);
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    EXPECT_EQ(list, expected);
    // The last entry left still costs a draw although its choice is settled, so three entries make
    // three draws.
    EXPECT_EQ(rand.RandCount(), 3);
}

// ---- Targeting --------------------------------------------------------------------------

// Rows 0..5, bottom row last in the text: viruses in rows 0..2 and one in row 4.
const std::vector<std::string> kBands = {"......", ".R....", "......", "BB..R.", "..R...", "R....."};

// The second entry says {0, 6} but begins where the first one ended, so it covers rows 3 to 5 and
// no virus is listed twice. Asking for 100 exceeds the six candidates, so none are thinned out and
// no draws are spent on that. Within a band the order is row by row, from the left.
TEST(GetPointInTargetingTable, BandsRunFromThePreviousEndWhateverLowYSays) {
    MatchBoard board(kBands);
    PuxRand mirror = board.logic.rand;
    // Both bands, every candidate: rows 0..2 in band 0, rows 3..5 in band 1.
    const auto points = board.logic.GetPointInTargetingTable(100, Table{{0, 3, 50}, {0, 6, 50}}, kVirus, kFree,
                                                             kZero, nullptr, nullptr);
    const std::vector<Point> band0 = {{0, 0}, {2, 1}, {0, 2}, {1, 2}, {4, 2}};
    const std::vector<Point> band1 = {{1, 4}};
    std::vector<Point> expected;
    if (mirror.Range(0, 100) < 50) {
        expected = band0;
        expected.insert(expected.end(), band1.begin(), band1.end());
    } else {
        expected = band1;
        expected.insert(expected.end(), band0.begin(), band0.end());
    }
    // The draw for the one band left cannot change the order, but it must be replayed or the
    // counts compared below would differ by one.
    mirror.Range(0, 50);
    EXPECT_EQ(points, expected);
    EXPECT_EQ(board.logic.rand.RandCount(), mirror.RandCount());
}

// One draw picks the band, since the second has weight 0. Candidates are then removed at random
// positions until the asked number is left: going from five to one draws over 5, 4, 3 and 2. The
// others keep their order after each removal.
TEST(GetPointInTargetingTable, ThinsTheFirstBandToTheAskedNumber) {
    MatchBoard board(kBands);
    PuxRand mirror = board.logic.rand;
    const auto points = board.logic.GetPointInTargetingTable(1, Table{{0, 3, 100}, {0, 6, 0}}, kVirus, kFree, kZero,
                                                             nullptr, nullptr);
    std::vector<Point> expected = {{0, 0}, {2, 1}, {0, 2}, {1, 2}, {4, 2}};
    mirror.Range(0, 100);
    while (expected.size() > 1) expected.erase(expected.begin() + mirror.Range(0, static_cast<int>(expected.size())));
    EXPECT_EQ(points, expected);
    EXPECT_EQ(board.logic.rand.RandCount(), mirror.RandCount());
}

// Rows 0 to 2 are empty here, so whenever the lower band is drawn first the search has to go on to
// the other one. Several seeds are tried because the band order depends on the draw.
TEST(GetPointInTargetingTable, TriesTheNextBandWhenTheFirstHoldsNone) {
    // Only row 4 holds a virus; whichever band comes first, the point is found.
    for (const std::int32_t seed : {1, 2, 3, 4, 5, 6}) {
        MatchBoard board({"......", ".R....", "......", "......", "......", "......"});
        board.logic.rand.Seed(seed);
        const auto points = board.logic.GetPointInTargetingTable(1, Table{{0, 3, 50}, {0, 6, 50}}, kVirus, kFree,
                                                                 kZero, nullptr, nullptr);
        EXPECT_EQ(points, (std::vector<Point>{{1, 4}})) << seed;
    }
}

TEST(GetPointInTargetingTable, NoCandidateAnywhereGivesAnEmptyListAfterEveryBand) {
    MatchBoard board({"......", "......", "......", "......", "......", "......"});
    const auto before = board.logic.rand.RandCount();
    EXPECT_TRUE(board.logic.GetPointInTargetingTable(1, Table{{0, 3, 50}, {0, 6, 50}}, kVirus, kFree, kZero, nullptr,
                                                     nullptr)
                    .empty());
    // Each of the two bands is drawn once before the search gives up.
    EXPECT_EQ(board.logic.rand.RandCount() - before, 2);
    // No weight at all: no draw.
    EXPECT_TRUE(board.logic.GetPointInTargetingTable(1, Table{{0, 6, 0}}, kVirus, kFree, kZero, nullptr, nullptr)
                    .empty());
    EXPECT_EQ(board.logic.rand.RandCount() - before, 2);
}

// A cell passes only when its type, status and status value all match the lists. Columns 0 and 3
// are plain, column 1 has ice 1 and column 2 has ice 2.
TEST(GetPointInTargetingTable, FiltersByStatusValueAndExclusions) {
    MatchBoard board({"RRRR"}, [](StageMapBuilder& s) {
        s.Status(1, 0, proto::BLOCK_STATUS_ICE, 1);
        s.Status(2, 0, proto::BLOCK_STATUS_ICE, 2);
    });
    const Table all{{0, 1, 100}};
    auto get = [&](const std::vector<proto::BlockStatus>& statuses, const std::vector<std::int32_t>& values,
                   const std::vector<Point>* pos, const BlockList* blocks) {
        return board.logic.GetPointInTargetingTable(10, all, kVirus, statuses, values, pos, blocks);
    };
    EXPECT_EQ(get(kFree, kZero, nullptr, nullptr), (std::vector<Point>{{0, 0}, {3, 0}}));
    EXPECT_EQ(get({proto::BLOCK_STATUS_ICE}, {1}, nullptr, nullptr), (std::vector<Point>{{1, 0}}));
    EXPECT_EQ(get({proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_ICE}, {0, 1, 2}, nullptr, nullptr),
              (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // One of the two plain viruses is excluded by its cell and the other by its block, so both
    // exclusion lists have to work for the result to be empty.
    const std::vector<Point> nearby = {{0, 0}};
    const BlockList untargetable = {board.At(3, 0)};
    EXPECT_TRUE(get(kFree, kZero, &nearby, &untargetable).empty());
    EXPECT_TRUE(board.logic.GetPointInTargetingTable(10, all, {proto::BLOCK_TYPE_MOVE_VIRUS}, kFree, kZero, nullptr,
                                                     nullptr)
                    .empty());
}

// ---- Empty places -----------------------------------------------------------------------

struct BreakCase {
    const char* name;
    std::vector<std::string> rows;  // the point is the '_' cell
    proto::ColorType color;
    bool expected;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class CanBreakCellPoint : public ::testing::TestWithParam<BreakCase> {};

// The '_' marks the point and becomes an empty cell before the board is built. Text rows run from
// the top down, so text row i is grid row h - 1 - i: in a three-row case a mark in the first line
// gives row 2.
TEST_P(CanBreakCellPoint, FollowsTheFourWalks) {
    const BreakCase& c = GetParam();
    Point point;
    std::vector<std::string> rows = c.rows;
    const auto h = static_cast<std::int32_t>(rows.size());
    for (std::int32_t i = 0; i < h; ++i) {
        const auto at = rows[static_cast<std::size_t>(i)].find('_');
        if (at != std::string::npos) {
            point = Point(static_cast<std::int32_t>(at), h - 1 - i);
            rows[static_cast<std::size_t>(i)][at] = '.';
        }
    }
    MatchBoard board(rows);
    EXPECT_EQ(board.logic.CanBreakCellPoint(board.logic.MainCellData, c.color, point), c.expected);
}

// Upper-case letters are viruses, lower-case ones pills and '#' is a wall. Three empty cells in a
// line, counting the point, are enough wherever the point lies among them. Two red viruses and the
// point between walls are not, but with a red pill in place of one virus they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanBreakCellPoint,
    ::testing::Values(BreakCase{"RedBothSidesThenSpace", {".R_R."}, R, true},
                      BreakCase{"BlueNeighboursWalledIn", {"#####", "#B_B#", "#####"}, R, false},
                      BreakCase{"TwoEmptyToTheLeft", {".._#"}, R, true},
                      BreakCase{"OneEmptyEachSide", {"#._.#"}, R, true},
                      BreakCase{"VirusesOnlyAreClosed", {"#RR_#"}, R, false},
                      BreakCase{"PillMakesItOpen", {"#rR_#"}, R, true},
                      BreakCase{"BlueStopsTheWalkUnlessNoColour", {"#BB_#"}, proto::COLOR_TYPE_NONE, false},
                      BreakCase{"TwoEmptyBelow", {"#_#", "#.#", "#.#"}, R, true},
                      BreakCase{"OneBelowOneAbove", {"#.#", "#_#", "#.#"}, R, true},
                      BreakCase{"WallAroundOneCell", {"###", "#_#", "###"}, R, false}),
    CaseName());

// Rows 2 and 3 of the asked band are full, so the search has to fall back. Red fits the hole in
// row 0 because red pills stand on both sides. When that only hole is excluded, the last fallback
// has nothing left and the result is empty.
TEST(GetEmptyPointWithFallback, FallsBackToTheBottomRowsThenToAnyPlace) {
    // Rows 1..3 full; row 0 has one empty cell between two red pills.
    MatchBoard board({"###", "###", "###", "r.r"});
    const auto& grid = board.logic.MainCellData;
    EXPECT_EQ(board.logic.GetEmptyPointWithFallback(grid, {{2, 4}}, Point(1, 1), nullptr, R), Point(1, 0));
    // Blue cannot match there: the last fallback takes any empty place.
    EXPECT_EQ(board.logic.GetEmptyPointWithFallback(grid, {{2, 4}}, Point(1, 1), nullptr, B), Point(1, 0));
    const std::vector<Point> excluded = {{1, 0}};
    EXPECT_FALSE(board.logic.GetEmptyPointWithFallback(grid, {}, Point(1, 1), &excluded, R));
}

TEST(GetRandomBreakableEmptyPointWithColorWeight, WeighsPlacesByTheirColourNeighbours) {
    // Candidates in row 1, each weighted 1 + the red blocks in its 3 x 3
    // square: (0,1) 3, (1,1) 3, (2,1) 2, (3,1) 1.
    MatchBoard board({"....", "RR.B"});
    const std::vector<Point> places = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    // Running totals of the weights 3, 3, 2 and 1. The place taken is the first whose total
    // exceeds the draw: r = 6 passes over 3 and 6 and gives (2,1), and r = 8 gives (3,1).
    const std::vector<std::int32_t> running = {3, 6, 8, 9};
    for (const std::int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        board.logic.rand.Seed(seed);
        PuxRand mirror = board.logic.rand;
        const auto p = board.logic.GetRandomBreakableEmptyPointWithColorWeight(
            board.logic.MainCellData, RowRange(1, 2), Point(1, 1), nullptr, R);
        const std::int32_t r = mirror.Range(0, 9);
        std::size_t i = 0;
        while (running[i] <= r) ++i;
        EXPECT_EQ(p, places[i]) << seed;
    }
}

// ---- Moving and placing ----------------------------------------------------------------

TEST(GetFloatingBlocksPos, CoversTheCellsAroundMovingBlocksOnce) {
    // `flat` yields rows 0 to 2 of columns 0 and 1. `upright` yields rows 1 to 4 of column 1, of
    // which rows 1 and 2 are already listed. Row 4 lies above this four-row board and is kept all
    // the same. `resting` yields nothing because it has stopped.
    MatchBoard board({"....", "....", "....", "...."});
    auto flat = board.logic.NewPuxGameBlock(Point(0, 1), proto::BLOCK_TYPE_PILL_TWO, R, B, nullptr,
                                            proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    auto upright = board.logic.NewPuxGameBlock(Point(1, 2), proto::BLOCK_TYPE_PILL_TWO, R, B, nullptr,
                                               proto::ROTATION_TYPE_90, 1, 0, Point(1, 1), 0);
    auto resting = board.logic.NewPuxGameBlock(Point(3, 3), proto::BLOCK_TYPE_PILL_ONE, R, proto::COLOR_TYPE_NONE,
                                               nullptr, proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    flat->blockState.MoveType(MOVE::MOVE);
    upright->blockState.MoveType(MOVE::MOVE);
    resting->blockState.MoveType(MOVE::STOP);
    board.logic.listUseBlock = {flat, upright, resting};
    EXPECT_EQ(board.logic.GetFloatingBlocksPos(),
              (std::vector<Point>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {1, 3}, {1, 4}}));
}

TEST(MoveVirusToRandom, WithoutATableStaysAndRecordsNothing) {
    MatchBoard board({"....", "...."}, [](StageMapBuilder& s) { s.Cell(1, 0, proto::BLOCK_TYPE_MOVE_VIRUS, R); });
    auto virus = board.At(1, 0);
    ASSERT_TRUE(virus);
    // Getting its own cell back is how a caller learns that the virus did not move.
    EXPECT_EQ(board.logic.MoveVirusToRandom(virus), Point(1, 0));
    EXPECT_TRUE(board.logic.updateResult.resultList.empty());
    EXPECT_EQ(board.At(1, 0), virus);
}

// The only band is {3, 4}, so the target row must be 3 and just the column is left to chance.
// Afterwards the virus's own cell, the grid and the record have to agree.
TEST(MoveVirusToRandom, MovesIntoTheDrawnBandAndRecordsTheMove) {
    MatchBoard board({"....", "....", "....", "...."}, [](StageMapBuilder& s) {
        s.Cell(0, 0, proto::BLOCK_TYPE_MOVE_VIRUS, R);
        s.Rule().moveVirusCreationTable = {{3, 4, 100}};
    });
    auto virus = board.At(0, 0);
    const Point to = board.logic.MoveVirusToRandom(virus);
    EXPECT_EQ(to.y, 3);
    EXPECT_EQ(virus->GetCurMainCell(), to);
    EXPECT_EQ(board.At(to.x, to.y), virus);
    EXPECT_FALSE(board.At(0, 0));
    const auto moves = RecordsOf<PuxUpdateMoveBlock>(board.logic);
    ASSERT_EQ(moves.size(), 1u);
    // One entry for the cell left, one for the cell taken.
    ASSERT_EQ(moves[0]->data.size(), 2u);
    EXPECT_EQ(moves[0]->data[1].posy(), 3);
    EXPECT_EQ(moves[0]->changeType, PuxUpdateBase::CHANGE_TYPE::MoveCell);
}

TEST(MoveRandomAsteroidPos, UsesTheAsteroidTable) {
    MatchBoard board({"...", "..."});
    auto asteroid = board.logic.NewPuxGameBlock(Point(0, 0), proto::BLOCK_TYPE_SPECIAL_ASTEROID,
                                                proto::COLOR_TYPE_NONE, proto::COLOR_TYPE_NONE, nullptr,
                                                proto::ROTATION_TYPE_0, 2, 0, Point(1, 1), 0);
    // No table: the asteroid stays.
    EXPECT_EQ(board.logic.MoveRandomAsteroidPos(asteroid), Point(0, 0));
    EXPECT_TRUE(board.logic.updateResult.resultList.empty());
}

// Hit points (1 to 4) and the value of the box status (1 or 2) are drawn for each block. Twelve
// boxes fit into the 36 cells, so every call must find a place, and the ASSERT stops the test
// before a null block would be used.
TEST(AddRandomBlock, WoodBoxWithBoxStatusGetsItsDrawnValues) {
    MatchBoard board({"......", "......", "......", "......", "......", "......"});
    std::vector<BlockPtr> added;
    for (int i = 0; i < 12; ++i) {
        auto b = board.logic.AddRandomBlock({proto::BLOCK_TYPE_GIMMICK_WOOD_BOX}, {proto::BLOCK_STATUS_BOX}, {R, B},
                                            Table{{0, 6, 100}}, 1.3f);
        ASSERT_TRUE(b) << i;
        added.push_back(b);
        EXPECT_EQ(board.At(b->GetCurMainCell().x, b->GetCurMainCell().y), b);
        EXPECT_GE(b->blockData.hp, 1);
        EXPECT_LE(b->blockData.hp, 4);
        const auto& top = b->blockData.TopStatus();
        EXPECT_EQ(top.status, proto::BLOCK_STATUS_BOX);
        EXPECT_TRUE(top.value == 1 || top.value == 2) << top.value;
        EXPECT_FLOAT_EQ(b->AutoBreakCheckTimer, 1.3f);
        EXPECT_EQ(b->blockState.MoveType(), MOVE::STOP);
    }
    EXPECT_EQ(RecordsOf<PuxUpdateAddCell>(board.logic).size(), added.size());
    // Across twelve boxes the hit points vary.
    const auto [lo, hi] = std::minmax_element(added.begin(), added.end(), [](const auto& a, const auto& b) {
        return a->blockData.hp < b->blockData.hp;
    });
    // Hit points drawn once and shared by all the boxes would make these two equal.
    EXPECT_LT((*lo)->blockData.hp, (*hi)->blockData.hp);
}

TEST(AddRandomBlock, NoTypeOrNoRoomGivesNoneAndChangesNothing) {
    MatchBoard board({"R.", "RR"});
    const auto rand = board.logic.rand.RandCount();
    EXPECT_FALSE(board.logic.AddRandomBlock({}, {}, {R}, Table{{0, 2, 100}}, 1.3f));
    // An empty type list is turned away before any draw, so the call does not shift the random
    // sequence.
    EXPECT_EQ(board.logic.rand.RandCount(), rand);

    // The only free cell is excluded as next to a moving block.
    auto pill = board.logic.NewPuxGameBlock(Point(1, 0), proto::BLOCK_TYPE_PILL_ONE, R, proto::COLOR_TYPE_NONE,
                                            nullptr, proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    // The pill is in the moving list only, not in the grid. From (1,0) its surroundings reach up
    // to row 1, which rules out (1,1), the one free cell.
    pill->blockState.MoveType(MOVE::MOVE);
    board.logic.listUseBlock.push_back(pill);
    EXPECT_FALSE(board.logic.AddRandomBlock({proto::BLOCK_TYPE_VIRUS}, {}, {R}, Table{{0, 2, 100}}, 1.3f));
    EXPECT_FALSE(board.At(1, 1));
    EXPECT_TRUE(board.logic.updateResult.resultList.empty());

    // Room, but grid writes switched off: no block is handed out unplaced.
    board.logic.listUseBlock.clear();
    board.logic.EnableAddCellData = false;
    EXPECT_FALSE(board.logic.AddRandomBlock({proto::BLOCK_TYPE_VIRUS}, {}, {R}, Table{{0, 2, 100}}, 1.3f));
    EXPECT_FALSE(board.At(1, 1));
    board.logic.EnableAddCellData = true;
    auto placed = board.logic.AddRandomBlock({proto::BLOCK_TYPE_VIRUS}, {}, {R}, Table{{0, 2, 100}}, 1.3f);
    ASSERT_TRUE(placed);
    EXPECT_EQ(board.At(1, 1), placed);
}

struct HpCase {
    proto::BlockType type;
    std::int32_t min, max;  // a draw over [min, max); equal: a constant
    bool attribute;
};

// Hit points are drawn first and the attribute second, and the copy must replay them in that
// order. Comparing the counts proves that constant values cost no draw. A thorn gets an attribute
// from 1 to 15, the other types listed get 0.
TEST(GetRandomHp, DrawsPerKind) {
    const std::vector<HpCase> cases = {
        {proto::BLOCK_TYPE_MOVE_VIRUS, 3, 3, false},       {proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, 3, 3, false},
        {proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, 3, 3, false},
        {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, 1, 5, false}, {proto::BLOCK_TYPE_GIMMICK_OX, 1, 3, false},
        {proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, 5, 11, false}, {proto::BLOCK_TYPE_VIRUS, 1, 1, false},
        {proto::BLOCK_TYPE_GIMMICK_THORN, 1, 1, true},
    };
    for (const auto& c : cases) {
        PuxRand rand;
        rand.Seed(41);
        PuxRand mirror = rand;
        const std::int32_t hp = PuxGameLogic::GetRandomHp(c.type, rand);
        EXPECT_EQ(hp, c.min == c.max ? c.min : mirror.Range(c.min, c.max)) << c.type;
        const std::int32_t attribute = PuxGameLogic::GetRandomAttribute(c.type, rand);
        EXPECT_EQ(attribute, c.attribute ? mirror.Range(1, 16) : 0) << c.type;
        EXPECT_EQ(rand.RandCount(), mirror.RandCount()) << c.type;
    }
}

// ---- Replacing blocks -------------------------------------------------------------------

TEST(ChangeBlock, KeepsIdUidColoursAndHitPoints) {
    MatchBoard board({"...", ".R."});
    auto old = board.At(1, 0);
    // The attribute of 5 has to be carried over, while these 2 hit points give way to the 3 of a
    // moving virus.
    old->blockData.hp = 2;
    old->blockData.attribute = 5;
    // Make builds the record without adding it to the result list. ChangeBlock only fills it, and
    // appending it is left to the caller.
    auto change = board.logic.updateResult.Make<PuxUpdateChangeBlock>();
    auto statuses = std::make_shared<MapInfo::StatusList>(MapInfo::StatusList{{proto::BLOCK_STATUS_ICE, 1}});
    board.logic.ChangeBlock(Point(1, 0), proto::BLOCK_TYPE_MOVE_VIRUS, statuses, *change);

    auto now = board.At(1, 0);
    ASSERT_TRUE(now);
    // A new object takes over the old ID, so a pointer held from before no longer refers to the
    // block in the grid. listBlock has to swap the two as well, or it would keep the replaced one.
    EXPECT_NE(now, old);
    EXPECT_EQ(now->Type(), proto::BLOCK_TYPE_MOVE_VIRUS);
    EXPECT_EQ(now->ID, old->ID);
    EXPECT_EQ(now->blockData.uid, old->blockData.uid);
    EXPECT_EQ(now->blockData.colorType1, R);
    EXPECT_EQ(now->blockData.hp, 3);  // a moving virus always has 3
    EXPECT_EQ(now->blockData.attribute, 5);
    EXPECT_EQ(now->blockData.TopStatus().status, proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(board.logic.MainCellData.At(1, 0).color, R);
    EXPECT_EQ(board.logic.MainCellData.At(1, 0).linkData, Point(1, 0));
    const auto& list = board.logic.listBlock;
    EXPECT_EQ(std::count(list.begin(), list.end(), old), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), now), 1);
    ASSERT_EQ(change->data.size(), 1u);
    EXPECT_EQ(change->data[0].uid(), old->ID);
    // The freed-coin record is appended even when empty; the change record is the caller's.
    const auto breaks = RecordsOf<PuxUpdateBreak>(board.logic);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->breakType, PuxUpdateBreak::BREAK_TYPE::Match);
    EXPECT_TRUE(RecordsOf<PuxUpdateChangeBlock>(board.logic).empty());
}

TEST(ChangeBlock, WithoutABlockDoesNothing) {
    MatchBoard board({"...", "..."});
    auto change = board.logic.updateResult.Make<PuxUpdateChangeBlock>();
    // Three calls that find no block to replace: an empty cell by type, an empty cell with a
    // ready-made block, and (9,9), which lies outside this board of three by two. None may fill
    // the record or put the given block into the grid.
    board.logic.ChangeBlock(Point(1, 0), proto::BLOCK_TYPE_VIRUS, nullptr, *change);
    auto skill = board.logic.NewPuxGameBlock_FromSkill(Point(2, 1), proto::BLOCK_TYPE_VIRUS, B,
                                                       proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1,
                                                       0, Point(1, 1), 77, true, true);
    board.logic.ChangeBlock(Point(2, 1), skill, *change);
    board.logic.ChangeBlock(Point(9, 9), skill, *change);
    EXPECT_TRUE(change->data.empty());
    EXPECT_TRUE(board.logic.updateResult.resultList.empty());
    EXPECT_FALSE(board.At(2, 1));
}

// The block knows its cell, but the grid is not written, so placing it is up to the caller; one
// overload of ChangeBlock takes such a block. ID and uid both get the number passed in.
TEST(NewPuxGameBlock_FromSkill, TakesTheGivenIdAndFlagsUnplaced) {
    MatchBoard board({"...", "..."});
    auto b = board.logic.NewPuxGameBlock_FromSkill(Point(2, 1), proto::BLOCK_TYPE_VIRUS, B, proto::COLOR_TYPE_NONE,
                                                   nullptr, proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 77, true,
                                                   true);
    EXPECT_EQ(b->ID, 77);
    EXPECT_EQ(b->blockData.uid, 77);
    EXPECT_TRUE(b->newBlock);
    EXPECT_TRUE(b->SpawnedBySkill());
    EXPECT_EQ(b->GetCurMainCell(), Point(2, 1));
    EXPECT_FALSE(board.At(2, 1));
}

}  // namespace
}  // namespace tavor::test
