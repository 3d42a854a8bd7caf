/*
 * Checks how PuxGameUpdateResult numbers, sorts, clears and reuses update records, and what some
 * record types copy from a block. Make hands out a record and gives numbered types the next order
 * number, Add appends it to resultList, SortedList orders that list, and Clear ends the step and
 * lets unheld records be reused. Making and adding are separate, so a record's number tells when
 * it was made, not when it was appended.
 */
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"

namespace tavor {
namespace {

using CT = PuxUpdateBase::CHANGE_TYPE;

// Builds a pill whose halves differ in colour, so a test can tell from a record's colour which
// half it describes.
std::shared_ptr<PuxGameBlock> Pill(PuxGameLogic& logic, Point main, proto::RotationType rot) {
    auto b = std::make_shared<PuxGameBlock>();
    b->Init(logic);
    b->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
    b->blockData.rotType = rot;
    b->blockData.colorType1 = proto::COLOR_TYPE_RED;
    b->blockData.colorType2 = proto::COLOR_TYPE_BLUE;
    b->SetCell(main);
    return b;
}

// Sorting goes by order number and must be stable. The records are appended with priorities 1, 2,
// 0, 0, 0, so the zeros move to the front in append order (destroy 5, brk, destroy 6), followed by
// change and cell.
TEST(PuxUpdateTest, RecordsComeOutInConstructionOrder) {
    PuxGameUpdateResult result;
    result.Init(7, 12);
    // A producer constructs its break record first, then the breaking appends
    // a block change before the producer appends its break record.
    auto brk = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    auto change = result.Make<PuxUpdateChangeBlock>();
    auto cell = result.Make<PuxUpdateCellData>();
    result.Add(change);
    result.Add(cell);
    result.Add(std::make_shared<PuxUpdateDestroy>(5));
    result.Add(brk);
    result.Add(std::make_shared<PuxUpdateDestroy>(6));

    const auto sorted = result.SortedList();
    ASSERT_EQ(sorted.size(), 5u);
    // Unnumbered destroys first (priority 0 ties with the first numbered record,
    // which keeps its append position among them).
    EXPECT_EQ(brk->priority, 0);
    EXPECT_EQ(sorted[0]->changeType, CT::Destroy);
    EXPECT_EQ(sorted[1].get(), brk.get());
    EXPECT_EQ(sorted[2]->changeType, CT::Destroy);
    EXPECT_EQ(sorted[3].get(), change.get());
    EXPECT_EQ(sorted[4].get(), cell.get());
    EXPECT_LT(brk->CompareTo(*change), 0);
    EXPECT_GT(cell->CompareTo(*brk), 0);
}

// The argument of SortedList is a start index into resultList in append order, not into the sorted
// result. The list is first (1), null, later (2), earlier (0): starting at 1 skips first, drops
// the null and puts earlier ahead of later.
TEST(PuxUpdateTest, SortedTailLeavesOutEarlierAndNullRecords) {
    PuxGameUpdateResult result;
    result.Init(7, 12);
    // Made first, appended last: the lowest order number.
    auto earlier = result.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    auto first = result.Make<PuxUpdateCellData>();
    auto later = result.Make<PuxUpdateCellData>();
    result.Add(first);
    // Appended straight to the list, as a piece of the drain may.
    result.resultList.push_back(nullptr);
    result.Add(later);
    result.Add(earlier);

    const auto tail = result.SortedList(1);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].get(), earlier.get());
    EXPECT_EQ(tail[1].get(), later.get());
    // Index 4 equals the list size, null included, so the tail is empty.
    EXPECT_EQ(result.SortedList(4).size(), 0u);
    EXPECT_EQ(result.SortedList().size(), 3u);
}

// Each result keeps its own counter. Make advances it even when the returned record is dropped at
// once: the first two calls on a use up 0 and 1.
TEST(PuxUpdateTest, OrderNumbersAreCountedPerBoardAndResetByInit) {
    PuxGameUpdateResult a;
    PuxGameUpdateResult b;
    a.Init(1, 1);
    b.Init(1, 1);
    a.Make<PuxUpdateCellData>();
    a.Make<PuxUpdateCellData>();
    EXPECT_EQ(b.Make<PuxUpdateCellData>()->priority, 0);  // b is not moved by a
    EXPECT_EQ(a.Make<PuxUpdateCellData>()->priority, 2);

    a.Clear();  // a step ends: numbers keep rising
    EXPECT_EQ(a.Make<PuxUpdateCellData>()->priority, 3);
    b.Init(1, 1);  // a new play on b leaves a alone
    EXPECT_EQ(a.Make<PuxUpdateCellData>()->priority, 4);
    a.Init(1, 1);
    EXPECT_EQ(a.Make<PuxUpdateCellData>()->priority, 0);
    // Unnumbered records never take a number.
    EXPECT_EQ(a.Make<PuxUpdateDestroy>(1)->priority, 0);
    EXPECT_EQ(a.Make<PuxUpdateMoveEdge>()->priority, 0);
    EXPECT_EQ(a.Make<PuxUpdateCellData>()->priority, 1);
}

TEST(PuxUpdateTest, ClearDropsTheStepOutcome) {
    PuxGameUpdateResult r;
    r.Add(r.Make<PuxUpdateCellData>());
    r.comboCount = 3;
    r.comboReset = true;
    r.gameEndType = proto::GAME_END_TYPE_FAIL;
    r.Clear();
    EXPECT_TRUE(r.resultList.empty());
    EXPECT_EQ(r.comboCount, 0);
    EXPECT_FALSE(r.comboReset);
    EXPECT_EQ(r.gameEndType, proto::GAME_END_TYPE_NONE);
}

// Records cleared at the end of a step are made again; one still held
// elsewhere is never handed out, and a remade one reads as newly made.
TEST(PuxUpdateTest, ClearedRecordsAreRemadeAsNewOnlyOnceNothingHoldsThem) {
    PuxGameUpdateResult r;
    r.Init(7, 12);
    auto brk = r.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Skill);
    brk->data.emplace_back();
    brk->edgeData.emplace_back();
    brk->breakTypeIdx = 4;
    brk->standPoint = Point(2, 3);
    brk->chainCount = 5;
    brk->isPlayEffect = false;
    brk->isPlayEffectOfSkill = true;
    auto cell = r.Make<PuxUpdateCellData>();
    cell->Add(PuxUpdateCellData::UPDATE_TYPE::VALUE, 9, 1);
    r.Add(brk);
    r.Add(cell);
    PuxUpdateBreak* const brkAt = brk.get();
    const auto held = cell;  // the drain still holds the cell-data record
    // The locals must let go before Clear: brk is then owned by the list alone and can be remade,
    // while the cell record is still owned through held. The raw pointer brkAt keeps the address
    // without counting as an owner.
    brk.reset();
    cell.reset();
    r.Clear();

    // The same object returns with fresh state. Its number goes on to 2, after brk took 0 and cell
    // took 1, and its break type comes from the new argument.
    auto again = r.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Match);
    EXPECT_EQ(again.get(), brkAt);
    EXPECT_EQ(again->changeType, CT::Break);
    EXPECT_EQ(again->priority, 2);
    EXPECT_EQ(again->breakType, PuxUpdateBreak::BREAK_TYPE::Match);
    EXPECT_TRUE(again->data.empty());
    EXPECT_TRUE(again->edgeData.empty());
    EXPECT_EQ(again->breakTypeIdx, 0);
    EXPECT_EQ(again->standPoint, Point());
    EXPECT_EQ(again->chainCount, 0);
    EXPECT_TRUE(again->isPlayEffect);
    EXPECT_FALSE(again->isPlayEffectOfSkill);

    auto other = r.Make<PuxUpdateCellData>();
    // Reusing the held record would wipe data its holder can still read, so Make must give a
    // different object.
    EXPECT_NE(other.get(), held.get());
    EXPECT_TRUE(other->data.empty());
    ASSERT_EQ(held->data.size(), 1u);
    EXPECT_EQ(held->data[0].id, 9);
    EXPECT_EQ(held->priority, 1);

    // A break record given back unused is made again as well.
    PuxUpdateBreak* const againAt = again.get();
    // Shelve is given the only pointer to the record, so the address is saved beforehand; the next
    // Make returns that object without a Clear in between.
    r.Shelve(std::move(again));
    EXPECT_EQ(r.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Item).get(), againAt);
}

TEST(PuxUpdateTest, MoveBlockRecordsAreRemadeFromTheShelfAndRoomTakesNoOrderNumbers) {
    PuxGameLogic logic;
    PuxGameUpdateResult r;
    r.Init(7, 12);
    // Records made ahead for the shelves leave the board's numbering alone.
    r.Reserve(32);
    auto move = r.Make<PuxUpdateMoveBlock>();
    EXPECT_EQ(move->priority, 0);
    auto pill = Pill(logic, Point(1, 1), proto::ROTATION_TYPE_0);
    move->Add(*pill, Point(1, 1), Point(1, 0), proto::COLOR_TYPE_RED, CT::RegenCell);
    r.Add(move);
    PuxUpdateMoveBlock* const moveAt = move.get();
    // The capacity is noted while the vector is filled, because a remade record must come back
    // empty yet keep its buffer.
    const std::size_t room = move->data.capacity();
    move.reset();
    r.Clear();

    auto again = r.Make<PuxUpdateMoveBlock>();
    EXPECT_EQ(again.get(), moveAt);
    EXPECT_EQ(again->priority, 1);
    EXPECT_EQ(again->changeType, CT::None);
    EXPECT_TRUE(again->data.empty());
    EXPECT_EQ(again->data.capacity(), room);
}

// At 90 degrees the second half sits one lower in y than the main cell, so main (2,5) gives (2,4).
// The flag passed to Data picks the half: true for the main point and first colour, false for the
// other.
TEST(PuxUpdateTest, BreakDataOfEachHalfOfAnUprightPill) {
    PuxGameLogic logic;
    auto pill = Pill(logic, Point(2, 5), proto::ROTATION_TYPE_90);
    pill->blockData.hp = 2;
    pill->blockData.AddStatus(proto::BLOCK_STATUS_ICE, 1);
    PuxUpdateBreak::Data first(*pill, true);
    PuxUpdateBreak::Data second(*pill, false);
    pill->blockData.hp = 0;  // the hit happens after the copy
    EXPECT_EQ(first.color, proto::COLOR_TYPE_RED);
    EXPECT_EQ(first.point, Point(2, 5));
    EXPECT_EQ(second.color, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(second.point, Point(2, 4));
    EXPECT_EQ(first.hp, 2);
    EXPECT_EQ(first.blockStatusInfo.status, proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(first.id, pill->ID);

    PuxUpdateBreak rec(logic.UpdateResult().Priority(), PuxUpdateBreak::BREAK_TYPE::Shell);
    EXPECT_TRUE(rec.isPlayEffect);
    EXPECT_FALSE(rec.isPlayEffectOfSkill);
    EXPECT_EQ(rec.changeType, CT::Break);
}

// A move is written as two entries: the old place blanked with type and colour NONE, then the new
// place with the block and its ID. Going from (1,3) to (1,2) gives posy 3, then 2. Add also sets
// the change type from its last argument.
TEST(PuxUpdateTest, MoveAndDropRecordsDescribeBothPlaces) {
    PuxGameLogic logic;
    auto pill = Pill(logic, Point(1, 3), proto::ROTATION_TYPE_0);
    auto move = logic.UpdateResult().Make<PuxUpdateMoveBlock>();
    EXPECT_EQ(move->changeType, CT::None);  // never filled: the drain ignores it
    move->Add(*pill, Point(1, 3), Point(1, 2), proto::COLOR_TYPE_RED, CT::RegenCell);
    EXPECT_EQ(move->changeType, CT::RegenCell);
    ASSERT_EQ(move->data.size(), 2u);
    EXPECT_EQ(move->data[0].blocktype(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(move->data[0].colortype1(), proto::COLOR_TYPE_NONE);
    EXPECT_EQ(move->data[0].posy(), 3);
    EXPECT_EQ(move->data[1].blocktype(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(move->data[1].colortype1(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(move->data[1].posy(), 2);
    EXPECT_EQ(move->data[1].uid(), pill->ID);

    // The drop record takes its position from the point passed in, x 2, not from the pill's main
    // cell at x 1.
    PuxUpdateDropCell drop(logic.UpdateResult().Priority(), *pill, Point(2, 3));
    EXPECT_EQ(drop.blockInfo.posx(), 2);
    EXPECT_EQ(drop.blockInfo.colortype2(), proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(drop.changeType, CT::DropCell);
}

}  // namespace
}  // namespace tavor
