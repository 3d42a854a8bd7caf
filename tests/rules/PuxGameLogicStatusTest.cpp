/*
 * Checks how a block's stack of statuses reacts to hits and to new statuses. Boards are drawn as
 * text and given statuses through a builder; then OnBreakStatus decides whether a hit reaches the
 * block, OnBreak applies a full hit, and SetBlockStatus adds to the stack. The top status is the
 * one that meets a hit, and changes are noted in a break record or in the logic's result list.
 */
#include <set>

#include <gtest/gtest.h>

#include "MatchBoard.h"
#include "RulesTestUtil.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor::test {
namespace {

using S = proto::BlockStatus;

struct HitCase {
    const char* name;
    S status;
    std::int32_t value;
    bool through;        // the hit reaches the block
    bool recorded;       // an entry carrying (status, value)
    S topAfter;
    std::int32_t valueAfter;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class StatusHitTable : public ::testing::TestWithParam<HitCase> {};

// The row's status lies on top of a cloud and is hit once. The record carries the status as it was
// before the hit: Ice2 is recorded with value 2 while the stack then shows 1, and Ice1 is recorded
// with value 1 and uncovers the cloud.
TEST_P(StatusHitTable, RowByRow) {
    const HitCase& c = GetParam();
    MatchBoard board({"R"}, [&](StageMapBuilder& s) {
        s.Status(0, 0, proto::BLOCK_STATUS_CLOUD);  // underneath: must survive a status that takes the hit
        if (c.status != S::BLOCK_STATUS_NONE) s.Status(0, 0, c.status, c.value);
    });
    auto virus = board.At(0, 0);
    PuxUpdateBreak record(board.logic.updateResult.Priority(), PuxUpdateBreak::BREAK_TYPE::Match);
    EXPECT_EQ(board.logic.OnBreakStatus(virus, record), c.through);
    ASSERT_EQ(record.data.size(), c.recorded ? 1u : 0u);
    if (c.recorded) {
        EXPECT_EQ(record.data[0].blockStatusInfo.status, c.status);
        EXPECT_EQ(record.data[0].blockStatusInfo.value, c.value);
        EXPECT_EQ(record.data[0].id, virus->ID);
    }
    EXPECT_EQ(virus->blockData.TopStatus().status, c.topAfter);
    EXPECT_EQ(virus->blockData.TopStatus().value, c.valueAfter);
    // Even a hit that gets through leaves the block itself unbroken; OnBreakStatus only deals with
    // the statuses.
    EXPECT_EQ(virus->Type(), proto::BLOCK_TYPE_VIRUS);
}

// There are three outcomes. Bubble, brick, ice and box take the hit and are lowered or removed;
// helmet and locked stop it without a record; helmet off, dust and cloud let it through and stay.
// Ice steps down only from 2 to 1, so a value of 3 is removed at once.
INSTANTIATE_TEST_SUITE_P(
    Rows, StatusHitTable,
    ::testing::Values(HitCase{"Bubble", S::BLOCK_STATUS_BUBBLE, 0, false, true, S::BLOCK_STATUS_CLOUD, 0},
                      HitCase{"VirusBrick", S::BLOCK_STATUS_VIRUS_BRICK, 0, false, true, S::BLOCK_STATUS_CLOUD, 0},
                      HitCase{"Helmet", S::BLOCK_STATUS_HELMET, 0, false, false, S::BLOCK_STATUS_HELMET, 0},
                      HitCase{"HelmetOff", S::BLOCK_STATUS_HELMET_OFF, 0, true, false, S::BLOCK_STATUS_HELMET_OFF, 0},
                      HitCase{"Ice2", S::BLOCK_STATUS_ICE, 2, false, true, S::BLOCK_STATUS_ICE, 1},
                      HitCase{"Ice1", S::BLOCK_STATUS_ICE, 1, false, true, S::BLOCK_STATUS_CLOUD, 0},
                      HitCase{"Ice3", S::BLOCK_STATUS_ICE, 3, false, true, S::BLOCK_STATUS_CLOUD, 0},
                      HitCase{"Dust", S::BLOCK_STATUS_DUST, 0, true, false, S::BLOCK_STATUS_DUST, 0},
                      HitCase{"Cloud", S::BLOCK_STATUS_CLOUD, 0, true, false, S::BLOCK_STATUS_CLOUD, 0},
                      HitCase{"Locked", S::BLOCK_STATUS_LOCKED, 0, false, false, S::BLOCK_STATUS_LOCKED, 0},
                      HitCase{"Box2", S::BLOCK_STATUS_BOX, 2, false, true, S::BLOCK_STATUS_BOX, 1},
                      HitCase{"Box1", S::BLOCK_STATUS_BOX, 1, false, true, S::BLOCK_STATUS_CLOUD, 0}),
    CaseName());

// Besides its return value, OnBreakStatus keeps other state in step: a virus with its helmet off
// leaves listMaskVirus, and a dusty one gets isDustOff. A null block gives false, while a block
// without statuses gives true because nothing stops the hit.
TEST(BlockStatuses, SideEffectsOfTheHitRule) {
    MatchBoard board({"RBY"}, [](StageMapBuilder& s) {
        s.Status(0, 0, S::BLOCK_STATUS_HELMET_OFF);
        s.Status(1, 0, S::BLOCK_STATUS_DUST);
        s.Status(2, 0, S::BLOCK_STATUS_BUBBLE);
    });
    auto& logic = board.logic;
    PuxUpdateBreak record(logic.updateResult.Priority(), PuxUpdateBreak::BREAK_TYPE::Match);
    ASSERT_EQ(logic.listMaskVirus.size(), 1u);
    EXPECT_TRUE(logic.OnBreakStatus(board.At(0, 0), record));
    EXPECT_TRUE(logic.listMaskVirus.empty());
    EXPECT_TRUE(logic.OnBreakStatus(board.At(1, 0), record));
    EXPECT_TRUE(board.At(1, 0)->isDustOff);
    // A bubble made the virus movable; popping it takes it out of motion.
    ASSERT_EQ(logic.listMovableBlock.size(), 1u);
    EXPECT_FALSE(logic.OnBreakStatus(board.At(2, 0), record));
    EXPECT_TRUE(logic.listMovableBlock.empty());
    EXPECT_TRUE(logic.listUseBlock.empty());
    // No block, no stack: nothing to pop.
    EXPECT_FALSE(logic.OnBreakStatus(nullptr, record));
    auto bare = std::make_shared<PuxGameBlock>();
    EXPECT_TRUE(logic.OnBreakStatus(bare, record));
}

// Unlike OnBreakStatus, OnBreak also returns true when a status absorbs the hit. Hit 1 lowers the
// ice from 2 to 1, hit 2 removes it, and hit 3 passes the cloud and breaks the virus.
TEST(BlockStatuses, IceTwoNeedsTwoHitsThenTheVirusBreaksWithItsCloud) {
    MatchBoard board({"R"}, [](StageMapBuilder& s) {
        s.Status(0, 0, S::BLOCK_STATUS_CLOUD);
        s.Status(0, 0, S::BLOCK_STATUS_ICE, 2);
    });
    auto virus = board.At(0, 0);
    auto& logic = board.logic;
    for (int hit = 1; hit <= 3; ++hit) {
        // Each pass needs a new record, because a block already hit in a record is not hit again
        // through it.
        PuxUpdateBreak record(logic.updateResult.Priority(), PuxUpdateBreak::BREAK_TYPE::Match);
        EXPECT_TRUE(logic.OnBreak(0, 0, false, 0, record, true)) << hit;
        ASSERT_EQ(record.data.size(), 1u) << hit;
        // A second hit in the same record does nothing.
        EXPECT_FALSE(logic.OnBreak(0, 0, false, 0, record, true)) << hit;
        if (hit == 3) {
            EXPECT_EQ(record.data[0].blockStatusInfo.status, S::BLOCK_STATUS_CLOUD);
        }
    }
    EXPECT_EQ(virus->Type(), proto::BLOCK_TYPE_NONE);
    EXPECT_FALSE(board.At(0, 0));
    EXPECT_TRUE(virus->blockData.statusInfoList->empty());
}

// Ice set on ice raises the value from 1 to 2 instead of stacking, while ice set on a bubble
// becomes a second entry with value 1.
TEST(BlockStatuses, SetBlockStatus) {
    MatchBoard board({"RB"}, [](StageMapBuilder& s) { s.Status(1, 0, S::BLOCK_STATUS_BUBBLE); });
    auto& logic = board.logic;
    auto red = board.At(0, 0);
    logic.SetBlockStatus(red, S::BLOCK_STATUS_ICE);
    logic.SetBlockStatus(red, S::BLOCK_STATUS_ICE);
    ASSERT_EQ(red->blockData.statusInfoList->size(), 1u);
    EXPECT_EQ(red->blockData.TopStatus(), (MapInfo::BlockStatusInfo{S::BLOCK_STATUS_ICE, 2}));

    auto blue = board.At(1, 0);
    logic.SetBlockStatus(blue, S::BLOCK_STATUS_ICE);
    ASSERT_EQ(blue->blockData.statusInfoList->size(), 2u);
    EXPECT_EQ(blue->blockData.TopStatus(), (MapInfo::BlockStatusInfo{S::BLOCK_STATUS_ICE, 1}));

    logic.SetBlockStatus(red, S::BLOCK_STATUS_DUST);
    EXPECT_EQ(logic.listDust, BlockList{red});
    logic.SetBlockStatus(red, S::BLOCK_STATUS_CLOUD);  // all cloud ranges 0
    EXPECT_EQ(red->blockData.cloudShowTime, 1.0f);
    EXPECT_EQ(red->blockData.cloudHideTime, 3.0f);
    EXPECT_TRUE(logic.listDust.empty());

    const auto& records = logic.updateResult.resultList;
    // One record for each call so far: ice twice on red and once on blue, then dust and cloud.
    // `records` refers to the live list, so the check after the null call would see a sixth.
    ASSERT_EQ(records.size(), 5u);
    auto cell = std::dynamic_pointer_cast<PuxUpdateCellData>(records.back());
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->data.size(), 1u);
    EXPECT_EQ(cell->data[0].updateType, PuxUpdateCellData::UPDATE_TYPE::UPDATE_BLOCK_STATUS);
    EXPECT_EQ(cell->data[0].id, red->ID);
    EXPECT_EQ(logic.SetBlockStatus(nullptr, S::BLOCK_STATUS_ICE), nullptr);
    EXPECT_EQ(records.size(), 5u);
}

TEST(BlockStatuses, Tables) {
    EXPECT_EQ(PuxGameLogic::GetAllStatus().size(), 20u);
    EXPECT_EQ(PuxGameLogic::GetAllStatus().back(), static_cast<S>(19));
    // This is not the set of statuses that let a hit through: bubble, brick, ice and box take the
    // hit and are still listed, while HELMET_OFF lets it pass and is not.
    EXPECT_EQ(PuxGameLogic::GetBreakableStatus(),
              (std::vector<S>{S::BLOCK_STATUS_NONE, S::BLOCK_STATUS_BUBBLE, S::BLOCK_STATUS_VIRUS_BRICK,
                              S::BLOCK_STATUS_ICE, S::BLOCK_STATUS_DUST, S::BLOCK_STATUS_CLOUD, S::BLOCK_STATUS_BOX}));
    for (std::int32_t s = 0; s < 20; ++s) {
        const bool goes = s == 14 || s == 16 || s == 17;
        EXPECT_EQ(PuxGameLogic::BreakBlockWithStatus(static_cast<S>(s)), goes) << s;
    }
    PuxRand rand;
    rand.Seed(3);
    std::set<std::int32_t> seen;
    // Two hundred draws for each status make it practically certain that both 1 and 2 turn up, and
    // any other value breaks the equality.
    for (int i = 0; i < 200; ++i) {
        seen.insert(PuxGameLogic::GetRandomStatusValue(S::BLOCK_STATUS_ICE, rand));
        seen.insert(PuxGameLogic::GetRandomStatusValue(S::BLOCK_STATUS_BOX, rand));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2}));
    EXPECT_EQ(PuxGameLogic::GetRandomStatusValue(S::BLOCK_STATUS_CLOUD, rand), 0);
}

}  // namespace
}  // namespace tavor::test
