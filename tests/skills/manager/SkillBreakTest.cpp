// The shared break operations over the real rules engine, the new-line
// watcher and the adjacent-rows band.
#include <gtest/gtest.h>

#include "board/pieces/PuxGameBlockObj.h"
#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;

// Hits counts entries by block ID, so a block struck several times in one call gives several
// entries. Tests compare that count with the hits they expect.
class SkillBreakTest : public SkillTest {
protected:
    // Entries of the record that hit the block.
    static int Hits(const PuxUpdateBreak& record, const PuxGameBlock& block) {
        int n = 0;
        for (const auto& d : record.data) n += d.id == block.ID ? 1 : 0;
        return n;
    }
    // The size check is an EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value. An empty list therefore yields null, and callers must ASSERT_TRUE the
    // result before dereferencing it.
    std::shared_ptr<PuxUpdateBreak> OnlyRecord() {
        auto records = SkillRecords();
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? nullptr : records[0];
    }
};

// A box status of value 3 takes one hit per unit; the virus under it has
// hp 2, so only the hp set to 1 lets the fourth hit break it.
class SkillBoxedVirusTest : public SkillBreakTest {
protected:
    // The base SetUp has to run before the map is readied. The hp is written on the live block
    // afterwards, so it must follow ReadyMap and BlockAt.
    void SetUp() override {
        SkillBreakTest::SetUp();
        test::StageMapBuilder b(3, 2);
        b.Virus(0, 0, proto::COLOR_TYPE_RED).Status(0, 0, proto::BLOCK_STATUS_BOX, 3);
        b.Virus(2, 1, proto::COLOR_TYPE_BLUE);
        ReadyMap(b.Build());
        virus = BlockAt(0, 0);
        virus->blockData.hp = 2;
    }
    // Held from SetUp on, so a test can still match the block's ID in the record once its cell is
    // empty.
    BlockPtr virus;
};

// With removeOnce the hits run status 3, 2, 1, 0, then hp drops from 2 to 1 without a hit, and the
// fourth hit empties the cell. Had hp stayed 2, four hits would leave the virus standing at 1.
TEST_F(SkillBoxedVirusTest, RemoveOnceStripsTheStatusThenBreaksTheVirus) {
    manager->OnBreakBlocks({virus}, {}, 1027, true, false);
    const auto record = OnlyRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(Hits(*record, *virus), 4) << "three for the status value, one after hp is set to 1";
    EXPECT_EQ(BlockAt(0, 0), nullptr);
    EXPECT_EQ(record->breakTypeIdx, 1027);
    EXPECT_FALSE(record->isPlayEffectOfSkill);
    EXPECT_EQ(record->breakType, PuxUpdateBreak::BREAK_TYPE::Skill);
}

// The single hit is absorbed by the box status, 3 to 2, so the hp underneath stays 2 and the same
// block remains in its cell. The last argument reappears as isPlayEffectOfSkill and the third as
// breakTypeIdx.
TEST_F(SkillBoxedVirusTest, WithoutRemoveOnceTheVirusTakesOneBreak) {
    manager->OnBreakBlocks({virus}, {}, 1013, false, true);
    const auto record = OnlyRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(Hits(*record, *virus), 1);
    EXPECT_EQ(BlockAt(0, 0), virus);
    EXPECT_EQ(virus->blockData.TopStatus().value, 2);
    EXPECT_EQ(virus->blockData.hp, 2);
    EXPECT_TRUE(record->isPlayEffectOfSkill);
    EXPECT_EQ(record->breakTypeIdx, 1013);
}

TEST_F(SkillBreakTest, LockedPiecesAndWoodBoxes) {
    test::StageMapBuilder b(4, 2);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Cell(1, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    b.Cell(2, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    b.Virus(3, 1, proto::COLOR_TYPE_BLUE);
    ReadyMap(b.Build());
    const BlockPtr lockedVirus = BlockAt(0, 0);
    const BlockPtr lockedBox = BlockAt(1, 0);
    const BlockPtr box = BlockAt(2, 0);
    lockedVirus->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED);
    lockedVirus->blockData.hp = 3;
    lockedBox->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED);
    lockedBox->blockData.hp = 3;
    box->blockData.hp = 3;

    // Locked pieces alone: nothing breaks, so no record at all.
    manager->OnBreakBlocks({lockedVirus, nullptr, lockedBox}, {}, 1030, true, false);
    // The null entry between the two locked pieces must be skipped without stopping the loop, as
    // the locked box after it still gets its hp changed.
    EXPECT_TRUE(SkillRecords().empty());
    EXPECT_EQ(lockedVirus->blockData.hp, 3) << "a locked virus is not readied for removal";
    EXPECT_EQ(lockedVirus->blockData.TopStatus().status, proto::BLOCK_STATUS_LOCKED);
    EXPECT_EQ(lockedBox->blockData.hp, 1) << "a wood box's hp goes to 1 even when locked";
    EXPECT_EQ(BlockAt(1, 0), lockedBox);

    // OnlyRecord below expects exactly one record, which also relies on the locked call above
    // having queued none.
    manager->OnBreakBlocks({box}, {}, 1030, true, false);
    const auto record = OnlyRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(Hits(*record, *box), 1);
    EXPECT_EQ(BlockAt(2, 0), nullptr) << "the box's hp went to 1 before its one break";
}

// Without removeOnce the hp isn't lowered first, so one break takes 3 to 2 and the box stays.
TEST_F(SkillBreakTest, WoodBoxWithoutRemoveOnceKeepsItsHp) {
    test::StageMapBuilder b(2, 2);
    b.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX).Virus(1, 1, proto::COLOR_TYPE_RED);
    ReadyMap(b.Build());
    const BlockPtr box = BlockAt(0, 0);
    box->blockData.hp = 3;
    manager->OnBreakBlocks({box}, {}, 1013, false, true);
    ASSERT_TRUE(OnlyRecord());
    EXPECT_EQ(BlockAt(0, 0), box);
    EXPECT_EQ(box->blockData.hp, 2);
}

TEST_F(SkillBreakTest, ATwoCellPillLosesOnlyItsListedHalf) {
    test::StageMapBuilder b(3, 2);
    b.Pill(0, 0, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Virus(2, 1, proto::COLOR_TYPE_BLUE);
    ReadyMap(b.Build());
    const BlockPtr pill = BlockAt(0, 0);
    ASSERT_TRUE(pill);
    // Guards the setup: the pill must start as one two-cell block covering (0,0) and (1,0), or
    // losing a half would prove nothing.
    ASSERT_EQ(pill->blockData.blockType, proto::BLOCK_TYPE_PILL_TWO);
    // The second argument names the cells to break. Only (1,0) is listed, so the half at (0,0)
    // survives and turns into a one-cell pill.
    manager->OnBreakBlocks({pill}, {{1, 0}}, 1001, false, true);
    ASSERT_TRUE(OnlyRecord());
    EXPECT_EQ(BlockAt(1, 0), nullptr);
    ASSERT_TRUE(BlockAt(0, 0));
    EXPECT_EQ(BlockAt(0, 0)->blockData.blockType, proto::BLOCK_TYPE_PILL_ONE);
}

TEST_F(SkillBreakTest, TheBoardDrainsTheSkillRecordOnItsNextStep) {
    // The last string is row 0, so the red virus is at (0,0) and the blue one at (2,1).
    ReadyRows({"..B",
               "R.."});
    manager->OnBreakBlocks({BlockAt(0, 0)}, {}, 1001, false, true);
    ASSERT_EQ(SkillRecords().size(), 1u);
    // Read after the break call but before the frame, so the later +1 can only come from the board
    // draining the record.
    const auto removed = board->RemoveVirusCount()[proto::COLOR_TYPE_RED];
    Frame();
    EXPECT_TRUE(SkillRecords().empty());
    EXPECT_EQ(board->RemoveVirusCount()[proto::COLOR_TYPE_RED], removed + 1) << "counted like any break";
}

TEST_F(SkillBreakTest, BurningEffectsGoOnTheQualifyingPiecesOnly) {
    test::StageMapBuilder b(4, 3);
    b.Virus(0, 0, proto::COLOR_TYPE_RED);
    b.Virus(1, 0, proto::COLOR_TYPE_BLUE);
    b.Virus(2, 0, proto::COLOR_TYPE_RED);
    b.Pill(0, 1, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Pill(3, 0, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    ReadyMap(b.Build());
    const BlockPtr virus = BlockAt(0, 0);
    const BlockPtr hardVirus = BlockAt(1, 0);
    hardVirus->blockData.hp = 2;
    BlockAt(2, 0)->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED);
    const BlockPtr lying = BlockAt(0, 1);
    const BlockPtr standing = BlockAt(3, 0);
    std::vector<engine::Ref<engine::Transform>> effects;
    // Cells of the two pills only; the viruses in the first call get their effect without being
    // listed here.
    const std::vector<Point> all{{0, 1}, {1, 1}, {3, 0}, {3, 1}};
    manager->OnBurningEffect({virus, hardVirus, BlockAt(2, 0)}, all, false, 1028, effects);
    ASSERT_EQ(skillEffects.shown.size(), 1u) << "hp 2 without removeOnce and a locked virus get none";
    EXPECT_TRUE(skillEffects.shown[0].breakEffect);
    EXPECT_EQ(skillEffects.shown[0].blockType, proto::BLOCK_TYPE_VIRUS);
    auto* view = dynamic_cast<PuxGameBlockObj*>(board->FindBlockOrNull(virus->ID));
    ASSERT_TRUE(view && view->blockObj);
    EXPECT_FALSE(view->blockObj->activeSelf()) << "the burning virus's view is hidden";

    // Only the recorded list is cleared. The effects vector keeps its entry from the first call,
    // which is why it ends at 1 + 4 = 5.
    skillEffects.shown.clear();
    manager->OnBurningEffect({lying, standing}, all, true, 1028, effects);
    ASSERT_EQ(skillEffects.shown.size(), 4u);
    std::vector<float> angles;
    for (const auto& s : skillEffects.shown) angles.push_back(s.turned);
    // Each pill half gets its own effect with its own turn, and the halves of one pill differ by
    // 180 degrees. ElementsAre also fixes the order.
    EXPECT_THAT(angles, ElementsAre(0.0f, 180.0f, 270.0f, 90.0f));
    EXPECT_EQ(effects.size(), 5u) << "every shown effect is handed back";
}

// The watcher compares values once per frame, so 2 followed by 3 with no frame between reports
// only 3. The return to 0 is a change too, but is not passed on.
TEST_F(SkillBreakTest, WatcherCallsOncePerChangeAndNeverForZero) {
    ReadyRows({"R.."});
    std::vector<std::int32_t> calls;
    manager->SkillEffectPosCheck([&](std::int32_t v) { calls.push_back(v); });
    Frames(2);
    EXPECT_TRUE(calls.empty()) << "0 is never passed on";
    manager->MultiRegenLine(1);
    Frame();
    manager->MultiRegenLine(2);
    manager->MultiRegenLine(3);
    Frames(3);
    manager->MultiRegenLine(0);
    Frames(2);
    EXPECT_THAT(calls, ElementsAre(1, 3));
    // A second watcher replaces the first.
    std::vector<std::int32_t> second;
    manager->SkillEffectPosCheck([&](std::int32_t v) { second.push_back(v); });
    manager->MultiRegenLine(4);
    Frame();
    EXPECT_THAT(calls, ElementsAre(1, 3));
    EXPECT_THAT(second, ElementsAre(4));
    // After disposal the change to 5 reaches no callback. The callbacks capture local vectors by
    // reference, so they must not run after this test ends.
    manager->DisposeEffectMove();
    manager->MultiRegenLine(5);
    Frame();
    EXPECT_THAT(second, ElementsAre(4));
}

TEST_F(SkillBreakTest, EffectsFollowNewLinesDownToRowZero) {
    ReadyRows({"R...", "....", "....", "....", "...."});
    std::vector<engine::Ref<engine::Transform>> effects;
    for (const Point cell : {Point{1, 4}, Point{3, 1}}) {
        const engine::Vector2 at = board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, cell);
        effects.emplace_back(skillEffects.ShowSkillEffect(at, 1028, proto::CHARACTER_CODE_DR_01, 1.0f, 0, true));
    }
    // Converts screen positions back to board cells, so the checks compare whole cells and not
    // floats.
    auto rows = [&] {
        std::vector<Point> cells;
        for (const auto& e : effects)
            cells.push_back(board->GetBorderPosByScreenPos({e->position().x, e->position().y}));
        return cells;
    };
    // FollowNewLines moves effects by the new value minus prevLine and then updates prevLine. The
    // first call shifts by 1 - 0 = 1, the second by 3 - 1 = 2, taking row 3 to row 1, while the
    // effect already in row 0 stays there.
    std::int32_t prevLine = 0;
    manager->FollowNewLines(effects, prevLine, 1);
    EXPECT_EQ(rows(), (std::vector<Point>{{1, 3}, {3, 0}}));
    EXPECT_EQ(prevLine, 1);
    // Two more lines in one change.
    manager->FollowNewLines(effects, prevLine, 3);
    EXPECT_EQ(rows(), (std::vector<Point>{{1, 1}, {3, 0}}));
    EXPECT_EQ(prevLine, 3);
}

TEST_F(SkillBreakTest, AdjacentBandStartsAtTheDrawnCandidateRow) {
    // Candidate rows 0, 3 and 5, one per column.
    ReadyRows({"......",
               "......",
               "..R...",
               "......",
               ".B....",
               "......",
               "......",
               "R....."});
    struct Case {
        std::int32_t draw;
        std::vector<std::int32_t> rows;
    };
    // The draw is an index into the candidates 0, 3, 5, and the band runs downward from the chosen
    // row: draw 1 picks row 3 and gives 3, 2. Row 0 has nothing below it, so that band shifts up
    // to 1, 0.
    const Case cases[] = {{0, {1, 0}}, {1, {3, 2}}, {2, {5, 4}}};
    for (const auto& c : cases) {
        Draws({c.draw});
        EXPECT_EQ(manager->ChooseAdjacentHLines(2), c.rows) << c.draw;
        EXPECT_THAT(manager->ListHorizontalLine(), ElementsAre(0, 3, 5));
    }
    EXPECT_EQ(bounds.back(), 3) << "drawn among the three candidates";
    // The largest int checks that an oversized band gives an empty result, not one clipped to the
    // board.
    Draws({2});
    EXPECT_TRUE(manager->ChooseAdjacentHLines(std::numeric_limits<std::int32_t>::max()).empty())
        << "a band taller than the board takes no row";
    // Confirms that no draw fell outside the scripted values, so the rows above follow from them
    // alone.
    EXPECT_EQ(unscriptedDraws, 0);
}

}  // namespace
}  // namespace tavor::testing
