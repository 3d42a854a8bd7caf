/*
 * Checks how break records of the rules engine turn into protobuf messages, using a board played
 * through MatchBoard as well as records filled in by hand. BreakBlockSigOf makes an optional
 * message from one record, BrokenBlockInfo builds the entry for a single cell, and
 * ChangedBlockSigOf reports a list of changed blocks. An empty optional means that nothing is
 * sent, so has_value is checked before a message is read.
 */
#include "rules/records/BreakBlockSig.h"

#include <gtest/gtest.h>

#include "MatchBoard.h"
#include "RulesTestUtil.h"

namespace tavor::test {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

TEST(BreakBlockSigTest, MatchRecordOfTheEngineIsReportedCellByCell) {
    // An L of five red cells breaks as one record, with the coin brick in the
    // corner hit once.
    MatchBoard board({"R..", "R..", ".RR"}, [](StageMapBuilder& s) {
        s.Cell(1, 1, proto::BLOCK_TYPE_GIMMICK_COIN_BRICK);
    });
    // The pill fills the gap at (0, 0) and completes a run of three in column 0 and another in row
    // 0. They share that cell, which makes five cells and not six.
    board.DropPill({0, 0}, R);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    const PuxUpdateBreak& record = *breaks[0];
    ASSERT_GE(record.data.size(), 5u);

    // The combo argument counts from 0 and the message from 1, so 2 must arrive as 3. The chain
    // count passes through unchanged.
    const auto sig = BreakBlockSigOf(record, 2);
    ASSERT_TRUE(sig.has_value());
    EXPECT_EQ(sig->combocount(), 3);
    EXPECT_EQ(sig->chaincount(), record.chainCount);
    EXPECT_EQ(sig->edgelist_size(), 0);
    // Has to be fatal, because the loop below indexes blocklist by the record's length.
    ASSERT_EQ(sig->blocklist_size(), static_cast<int>(record.data.size()));
    for (std::size_t i = 0; i < record.data.size(); ++i) {
        const PuxUpdateBreak::Data& data = record.data[i];
        const proto::BlockInfo& info = sig->blocklist(static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(info.uid(), data.id);
        EXPECT_EQ(info.blocktype(), data.blockType);
        EXPECT_EQ(info.colortype1(), data.color);
        EXPECT_EQ(info.hp(), data.hp);
        EXPECT_EQ(info.posx(), data.point.x);
        EXPECT_EQ(info.posy(), data.point.y);
        EXPECT_EQ(info.statusinfolist_size(), 0);
    }
}

TEST(BreakBlockSigTest, ClearSequenceAndEmptyRecordsSendNothing) {
    MatchBoard board({"R#", "r."});
    board.logic.OnBreak_StageClear();
    const auto breaks = board.Breaks();
    ASSERT_FALSE(breaks.empty());
    for (const auto& record : breaks) {
        ASSERT_EQ(record->breakType, BREAK::ClearBreak);
        // The records do hold cells, so it is the ClearBreak type that holds the message back, not
        // a lack of data.
        ASSERT_FALSE(record->data.empty());
        EXPECT_FALSE(BreakBlockSigOf(*record, 0).has_value());
    }

    PuxUpdatePriority order;
    PuxUpdateBreak empty(order, BREAK::Skill);
    EXPECT_FALSE(BreakBlockSigOf(empty, 0).has_value());
    // One default-made cell is enough to turn the same record into a message.
    empty.data.emplace_back();
    EXPECT_TRUE(BreakBlockSigOf(empty, 0).has_value());
}

TEST(BreakBlockSigTest, BrokenCellCarriesItsStatusAsTheOnlyEntry) {
    PuxUpdateBreak::Data iced;
    iced.id = 41;
    iced.blockType = proto::BLOCK_TYPE_VIRUS;
    iced.blockStatusInfo = {proto::BLOCK_STATUS_ICE, 2};
    iced.color = proto::COLOR_TYPE_YELLOW;
    iced.hp = 1;
    iced.attribute = 3;
    iced.point = {4, 9};
    // Set to something other than the default, so that its absence from the message can be seen.
    iced.rotType = proto::ROTATION_TYPE_90;

    const proto::BlockInfo info = BrokenBlockInfo(iced);
    ASSERT_EQ(info.statusinfolist_size(), 1);
    EXPECT_EQ(info.statusinfolist(0).status(), proto::BLOCK_STATUS_ICE);
    EXPECT_EQ(info.statusinfolist(0).value(), 2);
    EXPECT_EQ(info.attribute(), 3);
    // Only the listed fields travel: no second colour, rotation or top status.
    EXPECT_EQ(info.colortype2(), proto::COLOR_TYPE_NONE);
    EXPECT_EQ(info.rotationtype(), proto::ROTATION_TYPE_0);
    EXPECT_EQ(info.statustype(), proto::BLOCK_STATUS_NONE);

    // Without a status the list stays empty; no entry of status none is added.
    iced.blockStatusInfo = {};
    EXPECT_EQ(BrokenBlockInfo(iced).statusinfolist_size(), 0);
}

TEST(BreakBlockSigTest, ChangedBlocksTravelAsTheyWereWhileMissionsRemain) {
    MapInfo::Block before;
    before.uid = 12;
    before.blockType = proto::BLOCK_TYPE_HELP_RANDOM;
    before.colorType1 = proto::COLOR_TYPE_GREEN;
    before.point = {2, 3};
    before.hp = 1;
    before.AddStatus(proto::BLOCK_STATUS_BUBBLE, 1);
    const std::vector<MapInfo::Block> previous{before};

    const auto sig = ChangedBlockSigOf(previous, false);
    ASSERT_TRUE(sig.has_value());
    ASSERT_EQ(sig->blocklist_size(), 1);
    EXPECT_EQ(sig->blocklist(0).SerializeAsString(), before.ToBlockInfo().SerializeAsString());
    EXPECT_EQ(sig->combocount(), 0);
    EXPECT_EQ(sig->chaincount(), 0);

    // Either condition alone holds the message back: the flag with a block to report, or an empty
    // list with the flag off.
    EXPECT_FALSE(ChangedBlockSigOf(previous, true).has_value());
    EXPECT_FALSE(ChangedBlockSigOf({}, false).has_value());
}

}  // namespace
}  // namespace tavor::test
