/*
 * Plays small boards through the break rules and checks what breaks, what survives and which
 * records tell of it. A board is drawn as text with its top row first, so in {"...", "RR."} the
 * two red viruses lie in row 0 and a gimmick at (2, 1) hangs above the gap. Match tests drop a red
 * pill that completes the run; skill, item and flower tests call the logic directly and hand it a
 * record to fill. Results are read from the blocks, the grid and updateResult. That result keeps
 * its records until Clear, so tests that count records after a setup drop clear it first.
 */
#include <gtest/gtest.h>

#include "MatchBoard.h"
#include "RulesTestUtil.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"

namespace tavor::test {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// Counts rather than searches, because one id may rightly appear more than once: a two-cell pill
// hit in both cells has two entries. A block that was not hit gives 0.
std::int32_t EntriesFor(const PuxUpdateBreak& record, std::int32_t id) {
    return static_cast<std::int32_t>(
        std::count_if(record.data.begin(), record.data.end(), [&](const auto& d) { return d.id == id; }));
}

TEST(BreakRecords, BreakBuiltBeforeTheChangeItCausedIsDrainedFirst) {
    // A coin brick on its last hit above the run turns into a rock.
    MatchBoard board({"...", "RR."}, [](StageMapBuilder& s) {
        s.Cell(2, 1, proto::BLOCK_TYPE_GIMMICK_COIN_BRICK);
    });
    auto brick = board.At(2, 1);
    // With one hit point left, the run below deals the last hit, so a single drop yields both the
    // break and the change of type.
    brick->blockData.hp = 1;
    board.DropPill({2, 0}, R);

    using List = std::vector<std::shared_ptr<PuxUpdateBase>>;
    // A type that is not in the list gives the list's size, one past the last valid index.
    auto indexOf = [](const List& list, PuxUpdateBase::CHANGE_TYPE type) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->changeType == type; });
        return it - list.begin();
    };
    const List& list = board.logic.updateResult.resultList;
    // A separate list in the order in which records are acted on, while `list` still refers to the
    // order in which they were appended.
    const List sorted = board.logic.updateResult.SortedList();
    const auto changeAt = indexOf(list, PuxUpdateBase::CHANGE_TYPE::ChangeBlockType);
    // Guards the indexing further down: without a change record, changeAt would be the size of the
    // list.
    ASSERT_LT(changeAt, static_cast<std::ptrdiff_t>(list.size()));
    // Appended after the change it caused...
    EXPECT_LT(changeAt, indexOf(list, PuxUpdateBase::CHANGE_TYPE::Break));
    // ...yet acted on first.
    EXPECT_LT(indexOf(sorted, PuxUpdateBase::CHANGE_TYPE::Break),
              indexOf(sorted, PuxUpdateBase::CHANGE_TYPE::ChangeBlockType));
    // The change happens in place. The same block object stays in its cell with a new type and one
    // hit point, so its ID and any pointer to it remain good.
    EXPECT_EQ(brick->Type(), proto::BLOCK_TYPE_GIMMICK_ROCK);
    EXPECT_EQ(brick->blockData.hp, 1);
    EXPECT_EQ(board.At(2, 1), brick);
    auto change = std::dynamic_pointer_cast<PuxUpdateChangeBlock>(list[static_cast<std::size_t>(changeAt)]);
    ASSERT_EQ(change->data.size(), 1u);
    EXPECT_EQ(change->data[0].blocktype(), proto::BLOCK_TYPE_GIMMICK_ROCK);
}

TEST(BreakRecords, OneHitPerBlockPerRecord) {
    // An L of five: the coin brick in the corner touches two broken cells.
    MatchBoard board({"R..", "R..", ".RR"}, [](StageMapBuilder& s) {
        s.Cell(1, 1, proto::BLOCK_TYPE_GIMMICK_COIN_BRICK);
    });
    auto brick = board.At(1, 1);
    // The pill at (0, 0) joins column 0 and row 0, breaking (0, 0), (0, 1), (0, 2), (1, 0) and (2,
    // 0). The brick at (1, 1) borders both (0, 1) and (1, 0), yet it may lose one hit point only.
    board.DropPill({0, 0}, R);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(EntriesFor(*breaks[0], brick->ID), 1);
    EXPECT_EQ(brick->blockData.hp, 2);
    // Five broken cells plus one entry for the brick; a second hit on the brick would make it
    // seven.
    EXPECT_EQ(breaks[0]->data.size(), 6u);
}

// One gimmick above a red run and what should become of it. `recorded` asks for an entry in the
// break record, `stays` for the same object still in its cell. The two are independent: a wall is
// recorded and stays, a plain brick is recorded and goes.
struct NeighbourCase {
    const char* name;
    proto::BlockType type;
    proto::ColorType colour;
    proto::BlockStatus status;
    bool recorded;
    bool stays;
    proto::BlockStatus topAfter;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }

class GimmickNextToAMatch : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(GimmickNextToAMatch, Reacts) {
    const NeighbourCase& c = GetParam();
    // The gimmick stands at (0, 1), directly on the red virus at (0, 0), so it borders the run
    // without being part of it.
    MatchBoard board({"...", "RR."}, [&](StageMapBuilder& s) {
        s.Cell(0, 1, c.type, c.colour);
        if (c.status != proto::BLOCK_STATUS_NONE) s.Status(0, 1, c.status, 1);
    });
    // Fetched before the drop, so the block can still be compared and its statuses read after it
    // has left the grid.
    auto gimmick = board.At(0, 1);
    board.DropPill({2, 0}, R);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u) << c.name;
    EXPECT_EQ(EntriesFor(*breaks[0], gimmick->ID), c.recorded ? 1 : 0) << c.name;
    EXPECT_EQ(board.At(0, 1) == gimmick, c.stays) << c.name;
    EXPECT_EQ(gimmick->blockData.TopStatus().status, c.topAfter) << c.name;
}

// The bubble takes the hit in place of the wall and is gone afterwards, whereas a lock keeps the
// brick out of the record altogether and stays on. A colour brick reacts to a run of its own
// colour, so the blue one ignores the red match.
INSTANTIATE_TEST_SUITE_P(
    Cases, GimmickNextToAMatch,
    ::testing::Values(
        NeighbourCase{"wall", proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, true,
                      true, proto::BLOCK_STATUS_NONE},
        NeighbourCase{"wall in a bubble", proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE,
                      proto::BLOCK_STATUS_BUBBLE, true, true, proto::BLOCK_STATUS_NONE},
        NeighbourCase{"brick", proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE, proto::BLOCK_STATUS_NONE, true,
                      false, proto::BLOCK_STATUS_NONE},
        NeighbourCase{"red colour brick", proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, R, proto::BLOCK_STATUS_NONE, true,
                      false, proto::BLOCK_STATUS_NONE},
        NeighbourCase{"blue colour brick", proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, B, proto::BLOCK_STATUS_NONE, false,
                      true, proto::BLOCK_STATUS_NONE},
        NeighbourCase{"locked brick", proto::BLOCK_TYPE_GIMMICK_BRICK, proto::COLOR_TYPE_NONE,
                      proto::BLOCK_STATUS_LOCKED, false, true, proto::BLOCK_STATUS_LOCKED}),
    CaseName());

TEST(BreakCauses, SilverChainEdgeBreaksGoldStays) {
    MatchBoard board({"...", "RR."}, [](StageMapBuilder& s) {
        s.HEdge(1, 1, proto::EDGE_TYPE_CHAIN_SILVER);
        s.HEdge(0, 1, proto::EDGE_TYPE_CHAIN_GOLD);
    });
    // Held from before the drop, because the break empties the edge's place in edgeHData and its
    // ID could not be read there any more.
    auto silver = board.logic.edgeHData.At(1, 1).edge;
    board.DropPill({2, 0}, R);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    ASSERT_EQ(breaks[0]->edgeData.size(), 1u);
    EXPECT_EQ(breaks[0]->edgeData[0].id, silver->ID);
    EXPECT_FALSE(board.logic.edgeHData.At(1, 1).edge);
    EXPECT_TRUE(board.logic.edgeHData.At(0, 1).edge);
}

// Ice of value 2 takes two calls: the first leaves 1, the second removes the status, and neither
// touches the virus beneath. The third call breaks the virus itself, and the combo count stands at
// 1 after all three.
TEST(BreakCauses, SkillStripsAStackOneStatusPerCall) {
    MatchBoard board({"R"}, [](StageMapBuilder& s) { s.Status(0, 0, proto::BLOCK_STATUS_ICE, 2); });
    auto virus = board.At(0, 0);
    PuxUpdateBreak record(board.logic.updateResult.Priority(), BREAK::Skill);
    board.logic.OnBreak_FromSkill(0, 0, 0, record);
    board.logic.OnBreak_FromSkill(0, 0, 0, record);
    EXPECT_EQ(record.data.size(), 2u);
    EXPECT_EQ(virus->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    EXPECT_EQ(virus->Type(), proto::BLOCK_TYPE_VIRUS);
    board.logic.OnBreak_FromSkill(0, 0, 0, record);
    EXPECT_EQ(virus->Type(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(board.logic.updateResult.comboCount, 1);
    // Off the board: nothing.
    board.logic.OnBreak_FromSkill(-1, 4, 0, record);
    EXPECT_EQ(record.data.size(), 3u);
}

TEST(BreakCauses, ItemOverARowEarnsOneComboStep) {
    MatchBoard board({"RBY"});
    // Declared outside the loop because the calls share it: it runs 1, 2, 3 over the three cells.
    // The combo count still ends at 1, although each cell has its own record.
    std::int32_t totalBreak = 0;
    for (std::int32_t x = 0; x < 3; ++x) {
        auto record = board.logic.updateResult.Make<PuxUpdateBreak>(BREAK::Item);
        board.logic.OnBreak_FromItem(x, 0, 0, *record, totalBreak);
        EXPECT_EQ(record->data.size(), 1u);
    }
    EXPECT_EQ(totalBreak, 3);
    EXPECT_EQ(board.logic.updateResult.comboCount, 1);
}

// The flower reaches diagonally too, so (1, 1) is hit along with (0, 0), (0, 1) and (1, 0).
// Positions off the board are left out. Both lists are sorted, so the order of the hits is not
// fixed here.
TEST(BreakCauses, FlowerAtACornerTouchesFourCells) {
    MatchBoard board({"RBY", "BYR", "YRB"});
    PuxUpdateBreak record(board.logic.updateResult.Priority(), BREAK::Flower);
    board.logic.OnBreak_FromFlower(0, 0, record);
    EXPECT_EQ(Sorted({record.data[0].point, record.data[1].point, record.data[2].point, record.data[3].point}),
              Sorted({{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(record.data.size(), 4u);
}

TEST(BreakCauses, AllPillsItemWhileDragging) {
    MatchBoard board({"...", "rR."});
    auto loose = board.At(0, 0);
    auto two = board.Drop(proto::BLOCK_TYPE_PILL_TWO, {1, 1}, B, proto::COLOR_TYPE_YELLOW);
    // A pill in flight above the red virus must not hit it.
    auto flying = board.logic.NewPuxGameBlock({1, 0}, proto::BLOCK_TYPE_PILL_ONE, R, proto::COLOR_TYPE_NONE,
                                              nullptr, proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    board.logic.listUseBlock.push_back(flying);
    auto dragged = board.logic.NewPuxGameBlock({0, 0}, proto::BLOCK_TYPE_PILL_TWO, R, B, nullptr,
                                               proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    board.logic.dragBlock = dragged;
    // Drops what the setup produced, so that the single break expected below can come from the
    // item alone.
    board.logic.updateResult.Clear();

    board.logic.UseItemToBreak_AllPills(true, 1234);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->breakType, BREAK::Item);
    EXPECT_EQ(breaks[0]->breakTypeIdx, 1234);
    EXPECT_EQ(EntriesFor(*breaks[0], loose->ID), 1);
    EXPECT_EQ(EntriesFor(*breaks[0], two->ID), 2);
    // The dragged pill has two halves but gets one entry, unlike the landed one, which gets one
    // per cell. With the loose pill that makes 1 + 2 + 1 = 4, leaving no entry for the pill in
    // flight.
    EXPECT_EQ(EntriesFor(*breaks[0], dragged->ID), 1);
    EXPECT_EQ(breaks[0]->data.size(), 4u);
    EXPECT_FALSE(board.logic.dragBlock);
    EXPECT_EQ(two->Type(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(board.At(1, 0)->Type(), proto::BLOCK_TYPE_VIRUS);
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_FALSE(board.At(x, 1)) << x;
}

TEST(BreakCauses, BreakAllBlockEmptiesEveryCell) {
    MatchBoard board({"R..", "..."});
    auto pill = board.Drop(proto::BLOCK_TYPE_PILL_TWO, {1, 0}, R, B);
    // Needed because the loop below requires each record to be a destroy; one left over from the
    // drop would end the test.
    board.logic.updateResult.Clear();
    board.logic.BreakAllBlock();
    for (std::int32_t x = 0; x < 3; ++x) {
        for (std::int32_t y = 0; y < 2; ++y) EXPECT_FALSE(board.At(x, y)) << x << "," << y;
    }
    // The pill once from the use list and once per cell, the virus once.
    std::int32_t destroys = 0;
    for (const auto& r : board.logic.updateResult.resultList) {
        auto d = std::dynamic_pointer_cast<PuxUpdateDestroy>(r);
        ASSERT_TRUE(d);
        destroys += d->id == pill->ID ? 1 : 0;
    }
    EXPECT_EQ(destroys, 3);
    EXPECT_EQ(board.logic.updateResult.resultList.size(), 4u);
}

// The virus and the loose pill each get a record of their own with one entry, while the wall at
// (1, 1) is left standing.
TEST(BreakCauses, StageClearSweepsPillsAndViruses) {
    MatchBoard board({"R#", "r."});
    board.logic.OnBreak_StageClear();
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 2u);
    for (const auto& b : breaks) {
        EXPECT_EQ(b->breakType, BREAK::ClearBreak);
        EXPECT_EQ(b->data.size(), 1u);
    }
    EXPECT_EQ(board.At(0, 1)->blockData.hp, 0);
    EXPECT_EQ(board.At(1, 1)->Type(), proto::BLOCK_TYPE_GIMMICK_WALL);
}

TEST(Targeting, GetBreachableBlock) {
    MatchBoard board({"#R", "R."});
    const std::vector<proto::BlockType> viruses{proto::BLOCK_TYPE_VIRUS};
    EXPECT_EQ(board.logic.GetBreachableBlock(0, viruses), BlockList{board.At(0, 0)});
    // The first argument bounds the rows searched: 0 admits row 0 alone, 5 reaches past the top of
    // this two-row board. The comparison also fixes the order, with the lower row's virus first.
    EXPECT_EQ(board.logic.GetBreachableBlock(5, viruses), (BlockList{board.At(0, 0), board.At(1, 1)}));
    EXPECT_TRUE(board.logic.GetBreachableBlock(0, {proto::BLOCK_TYPE_GIMMICK_WALL}).empty());
    board.At(0, 0)->blockData.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    EXPECT_EQ(board.logic.GetBreachableBlock_ExcludeStatus(5, viruses, proto::BLOCK_STATUS_ICE),
              BlockList{board.At(1, 1)});
}

TEST(Targeting, IsBreakableWalk) {
    MatchBoard board({"R#."});
    // The cells are copied into the vector, so erasing one below shortens the walk without
    // changing the board.
    std::vector<CellData> cells{board.logic.MainCellData.At(0, 0), board.logic.MainCellData.At(1, 0),
                                board.logic.MainCellData.At(2, 0)};
    // Starts at a value no walk can produce, which shows that the call writes the count even when
    // it returns false.
    std::int32_t count = -1;
    // The red virus is neither a pill nor a gimmick; the wall ends the walk.
    EXPECT_FALSE(board.logic.IsBreakable(cells, R, count));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(board.logic.IsBreakable(cells, B, count));
    EXPECT_EQ(count, 0);
    cells.erase(cells.begin() + 1);
    // Without the wall the walk reaches its end. The empty cell neither stops it nor adds to the
    // count, which stays 1 for the red virus.
    EXPECT_TRUE(board.logic.IsBreakable(cells, R, count));
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace tavor::test
