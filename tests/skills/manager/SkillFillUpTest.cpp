// The fill-up skill and the targeted breaks over the board.
#include <gtest/gtest.h>

#include <ostream>

#include "rules/records/PuxUpdateMoveBlock.h"
#include "skills/manager/SkillEffectsRecorder.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;

constexpr std::int32_t kAppear = 89;
// Expected at the cells a piece leaves, and also at the cell of a chosen virus that turns out to
// be unable to move.
constexpr std::int32_t kDisappear = 88;

class SkillFillUpTest : public SkillTaskTest {
protected:
    // The pieces stand still while the cut-in's state holds the board.
    void ReadyFrozen(MapInfo map) {
        ReadyMap(std::move(map));
        playInfo->SetGameState(GameState::Skill);
    }
    // Runs frames until a move record is queued (bounded); none when none.
    std::shared_ptr<PuxUpdateMoveBlock> RunUntilMove(double seconds) {
        // Fifty frames make a second, and the added 0.5 rounds to the nearest frame: 0.6 gives 30
        // frames. The queue is read after each single frame, because a record stays in it only
        // until it is drained.
        const int frames = static_cast<int>(seconds * 50.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (const auto& r : Logic().UpdateResult().resultList)
                if (auto move = std::dynamic_pointer_cast<PuxUpdateMoveBlock>(r);
                    move && move->changeType == PuxUpdateBase::CHANGE_TYPE::MoveCell)
                    return move;
        }
        return nullptr;
    }
};

// Rows count from 0 at the bottom, so the lowest virus row here is 3 and two rows means 3 and 4.
// They hold three viruses: (2,3) is locked and left out, (0,4) is chosen but held by the piece at
// (0,5), and (1,3) rises through empty cells to the top row, 6.
TEST_F(SkillFillUpTest, TheLowestVirusRowsRiseUntilTheyMeetSomething) {
    test::StageMapBuilder b(3, 7);
    b.Rows({"...",
            "#..",
            "R..",
            ".BB",
            "...",
            "...",
            "..."});
    ReadyFrozen(b.Build());
    BlockAt(2, 3)->blockData.AddStatus(proto::BLOCK_STATUS_LOCKED, proto::COLOR_TYPE_RED);
    const BlockPtr underWall = BlockAt(0, 4);
    const BlockPtr free = BlockAt(1, 3);
    Start(manager->BlockMoveToTop(proto::CHARACTER_CODE_DR_01, 1022, 2, 0.5f));
    // 24 frames are 0.48 s, just short of the 0.5 s wait; the next two carry the time past it.
    Frames(24);
    EXPECT_TRUE(skillEffects.shown.empty());
    Frames(2);
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 4}, {2, 3}})) << "upper row first, one column right of centre";
    EXPECT_THAT(manager->ListMoveToTopVirus(), ElementsAre(underWall, free)) << "never a locked piece";
    const auto move = RunUntilMove(0.6);
    ASSERT_TRUE(move);
    // A moved cell takes two entries. The piece's id is checked on the first and the row it
    // arrives in on the second, so one virus accounts for both.
    ASSERT_EQ(move->data.size(), 2u) << "only the free virus moved";
    EXPECT_EQ(move->data[0].uid(), free->ID);
    EXPECT_EQ(move->data[1].posy(), 6);
    EXPECT_GT(free->AutoBreakCheckTimer, 0.25f);
    EXPECT_LE(free->AutoBreakCheckTimer, 0.3f);
    EXPECT_EQ(ParticleCells(kAppear), (std::vector<Point>{{1, 6}}));
    EXPECT_EQ(ParticleCells(kDisappear), (std::vector<Point>{{0, 4}, {1, 3}}))
        << "the virus that stays still shows its disappear effect";
    // The '?' is the wall at (0,5). The locked virus keeps its cell (2,3), and the board already
    // shows the free one at the top while the record is still queued.
    EXPECT_THAT(Layout(), ElementsAre(".B.", "?..", "R..", "..B", "...", "...", "..."));
    EXPECT_EQ(free->blockData.point, (Point{1, 6}));
}

// Three pieces rise by different amounts. The standing pill covers (0,3) and (0,4) and stops under
// the wall at (0,7), two rows up. The lying pill covers (1,4) and (2,4) and climbs three rows to
// the top, and the virus climbs four, from (3,3) to (3,7).
TEST_F(SkillFillUpTest, PillsRiseWithBothHalvesAndTwoEntriesEach) {
    test::StageMapBuilder b(4, 8);
    b.Cell(0, 7, proto::BLOCK_TYPE_GIMMICK_WALL);
    b.Pill(0, 3, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Pill(1, 4, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_RED);
    b.Virus(3, 3, proto::COLOR_TYPE_BLUE);
    ReadyFrozen(b.Build());
    const BlockPtr standing = BlockAt(0, 4);
    const BlockPtr lying = BlockAt(1, 4);
    ASSERT_TRUE(standing && standing->IsUprightPill());
    ASSERT_TRUE(lying && lying->IsHorizontalPill());
    Start(manager->BlockMoveToTop(proto::CHARACTER_CODE_DR_01, 3024, 2, 0.5f));
    const auto move = RunUntilMove(1.1);
    ASSERT_TRUE(move);
    // Each pill moves two cells at two entries per cell, so two pills make 8 entries, and the
    // virus adds 2.
    EXPECT_EQ(move->data.size(), 10u) << "two moves of two entries per pill, one for the virus";
    // A cell is 1000 position units high. A standing pill's position lies halfway between its
    // halves, here rows 5 and 6, which gives 5500; a lying pill's position is on its row, without
    // the half cell.
    EXPECT_EQ(standing->Position().y, 6 * 1000 - 500);
    EXPECT_EQ(lying->Position().y, 7 * 1000);
    EXPECT_EQ(standing->GetCurMainCell(), (Point{0, 6}));
    // Each half's cell stores the cell of the other half, so both links have to be rewritten when
    // the pill moves. The upper half at row 6 must point to 5, and the lower half at row 5 back to
    // 6.
    EXPECT_EQ(Logic().MainCellData.At(0, 6).linkData.y, 5);
    EXPECT_EQ(Logic().MainCellData.At(0, 5).linkData.y, 6);
    EXPECT_THAT(Layout(), ElementsAre("?ppB", "p...", "p...", "....", "....", "....", "....", "...."));
    EXPECT_EQ(ParticleCells(kAppear), (std::vector<Point>{{0, 6}, {0, 5}, {1, 7}, {2, 7}, {3, 7}}));
    EXPECT_EQ(ParticleCells(kDisappear), (std::vector<Point>{{0, 4}, {0, 3}, {1, 4}, {2, 4}, {3, 3}}));
}

// With no virus to measure from, the rows are counted from the bottom. For 3 asked rows the limit
// is 3 - 1 = 2, so rows 1 and 0 show effects. The wall at (0,3) is the only piece and stays where
// it is.
TEST_F(SkillFillUpTest, WithoutAVirusTheRowsBelowNumMinusOneAreTaken) {
    test::StageMapBuilder b(3, 4);
    b.Cell(0, 3, proto::BLOCK_TYPE_GIMMICK_WALL);
    ReadyFrozen(b.Build());
    Start(manager->BlockMoveToTop(proto::CHARACTER_CODE_DR_01, 1022, 3, 0.0f));
    EXPECT_TRUE(skillEffects.shown.empty()) << "a wait of 0 still waits a frame";
    EXPECT_FALSE(RunUntilMove(1.0)) << "nothing to move, no record";
    EXPECT_EQ(EffectCells(), (std::vector<Point>{{2, 1}, {2, 0}}));
}

// One run of the status break: the list handed to the skill, the status put on the virus at (2,0),
// and the effect code expected. BLOCK_STATUS_NONE leaves both viruses on the board bare.
struct StatusCase {
    std::vector<proto::BlockStatus> statuses;
    proto::BlockStatus onBoard;
    std::int32_t code;
    friend void PrintTo(const StatusCase& c, std::ostream* os) {
        *os << "code " << c.code << " over status " << proto::BlockStatus_Name(c.onBoard);
    }
};

class SkillStatusBreakTest : public SkillFillUpTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SkillStatusBreakTest, TheEffectCodeComesFromTheStatusList) {
    const StatusCase& c = GetParam();
    test::StageMapBuilder b(3, 2);
    b.Virus(0, 1, proto::COLOR_TYPE_RED).Virus(2, 0, proto::COLOR_TYPE_BLUE);
    if (c.onBoard != proto::BLOCK_STATUS_NONE) b.Status(2, 0, c.onBoard, 1);
    ReadyFrozen(b.Build());
    const BlockPtr target = BlockAt(2, 0);
    const BlockPtr bare = BlockAt(0, 1);
    // Matters most in the case without a status, where both viruses are bare: with a draw of 0 the
    // expected piece is the one at (0,1), not the one at (2,0).
    Draws({0});
    Start(manager->BreakBlockStatus(proto::CHARACTER_CODE_DR_01, c.statuses, 1, 1.0f));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_EQ(skillEffects.shown[0].rewardType, c.code);
    const auto records = RunAndCollect(1.1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->breakTypeIdx, c.code);
    EXPECT_TRUE(records[0]->isPlayEffectOfSkill);
    ASSERT_EQ(records[0]->data.size(), 1u);
    EXPECT_EQ(records[0]->data[0].id, c.onBoard == proto::BLOCK_STATUS_NONE ? bare->ID : target->ID)
        << "without the status one bare virus is broken";
}

// The last two cases separate the list from the board. Dust followed by bubble gives 1008, the
// bubble code, even though the piece hit carries dust. Ice that is nowhere on the board still
// gives 1009, while the break falls on a bare virus.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SkillStatusBreakTest,
    ::testing::Values(StatusCase{{proto::BLOCK_STATUS_BUBBLE}, proto::BLOCK_STATUS_BUBBLE, 1008},
                      StatusCase{{proto::BLOCK_STATUS_ICE}, proto::BLOCK_STATUS_ICE, 1009},
                      StatusCase{{proto::BLOCK_STATUS_DUST}, proto::BLOCK_STATUS_DUST, 1014},
                      StatusCase{{proto::BLOCK_STATUS_DUST, proto::BLOCK_STATUS_BUBBLE}, proto::BLOCK_STATUS_DUST,
                                 1008},
                      StatusCase{{proto::BLOCK_STATUS_ICE}, proto::BLOCK_STATUS_NONE, 1009}));

TEST_F(SkillFillUpTest, TheRectangleAtTheTopRightCornerHasThePieceAsItsUpperRightCell) {
    ReadyRows({"R..B",
               "B.RR",
               "...."});
    // Candidates in column order: (0,1), (0,2), (2,1), (3,1), (3,2).
    Draws({5, 4});
    // The first draw, out of 10, chooses the way to aim, and 5 still aims at a piece. The second
    // draw, 4, takes the fifth candidate, (3,2). With that as the upper right cell, the 2x2
    // rectangle starts at (2,1) and holds three pieces, since (2,2) is empty.
    Start(manager->BreakBlockFromField(proto::CHARACTER_CODE_DR_04, 1005, 2, 2, 0.45f));
    EXPECT_EQ(bounds.front(), 10);
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    // The effect is placed relative to the rectangle's lower left cell, not to the piece that was
    // drawn.
    const engine::Vector2 corner = Centre({2, 1});
    EXPECT_FLOAT_EQ(skillEffects.shown[0].position.x, corner.x + 35.0f);
    EXPECT_FLOAT_EQ(skillEffects.shown[0].position.y, corner.y + 35.0f);
    EXPECT_EQ(skillEffects.shown[0].rewardType, 1012) << "this doctor's own code";
    const auto records = RunAndCollect(0.5);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->breakTypeIdx, 1012);
    EXPECT_EQ(records[0]->data.size(), 3u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("R...", "B...", "...."));
}

TEST_F(SkillFillUpTest, AHighDrawBreaksAWindowOfTheFewestViruses) {
    ReadyRows({"RR.",
               "R..",
               "..."});
    // Windows from the bottom: (0,0) holds one virus, and no later one fewer.
    Draws({6, 0});
    // A first draw of 6 leads to the window search, where 5 in the test above still aimed at a
    // piece. Window (1,0) covers no virus at all and is not the one broken: the fewest is sought
    // among windows that hold some, so (0,0) with its single virus at (0,1) is hit.
    Start(manager->BreakBlockFromField(proto::CHARACTER_CODE_DR_01, 1005, 2, 2, 0.45f));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_EQ(skillEffects.shown[0].rewardType, 1005);
    const auto records = RunAndCollect(0.5);
    ASSERT_EQ(records.size(), 1u);
    Frame();
    EXPECT_THAT(Layout(), ElementsAre("RR.", "...", "..."));
}

TEST_F(SkillFillUpTest, WoodBoxesAreStrippedSetToOneHpAndBrokenWithoutATelegraph) {
    test::StageMapBuilder b(3, 2);
    b.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX).Virus(2, 1, proto::COLOR_TYPE_RED);
    ReadyFrozen(b.Build());
    const BlockPtr box = BlockAt(0, 0);
    // Several hit points make the final check meaningful: the single break can empty the cell only
    // if the skill lowers them first.
    box->blockData.hp = 3;
    Start(manager->BreakBlock(proto::CHARACTER_CODE_DR_01, 1030, {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX},
                              PuxGameLogic::GetBreakableStatus(), 2, true, 2.0f));
    EXPECT_TRUE(skillEffects.shown.empty());
    // 1.96 s is 98 frames, two short of the 2 s wait. The three frames collected next cross it,
    // which pins the break to within a few frames.
    EXPECT_TRUE(RunAndCollect(1.96).empty());
    const auto records = RunAndCollect(0.06);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->breakTypeIdx, 1030);
    EXPECT_TRUE(records[0]->isPlayEffectOfSkill);
    EXPECT_EQ(Hits(*records[0], *box), 1);
    EXPECT_EQ(BlockAt(0, 0), nullptr) << "one break was enough: hp was set to 1";
}

TEST_F(SkillFillUpTest, ColourBricksShowTheirBreakEffectAndTheBrickDoctorPlainBreaks) {
    test::StageMapBuilder b(3, 2);
    b.Cell(1, 0, proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, proto::COLOR_TYPE_RED).Virus(2, 1, proto::COLOR_TYPE_RED);
    ReadyFrozen(b.Build());
    Start(manager->BreakBlock(static_cast<proto::CharacterCode>(34), 1031, {proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK},
                              PuxGameLogic::GetBreakableStatus(), 1, true, 1.5f));
    // The 0.58 s delay is 29 frames: nothing may show after 28, and the telegraph must stand after
    // 30.
    Frames(28);
    EXPECT_TRUE(skillEffects.shown.empty()) << "this doctor waits 0.58 s first";
    Frames(2);
    ASSERT_EQ(EffectCells(), (std::vector<Point>{{1, 0}}));
    // This brings the count to 100 frames, or 2.0 s. The break is due only at 0.58 + 1.5 = 2.08 s,
    // so it falls within the ten frames collected next.
    Frames(70);
    EXPECT_TRUE(EffectCells(true).empty());
    const auto records = RunAndCollect(0.2);
    EXPECT_EQ(EffectCells(true), (std::vector<Point>{{1, 0}})) << "the break effect right before the break";
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0]->isPlayEffectOfSkill);
}

TEST_F(SkillFillUpTest, WithoutAPieceOfTheTypesOneBareVirusBreaks) {
    ReadyRows({"..", "R."});
    Start(manager->BreakBlock(proto::CHARACTER_CODE_DR_01, 1030, {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX},
                              PuxGameLogic::GetBreakableStatus(), 2, true, 2.0f));
    const auto records = RunAndCollect(2.1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->data.size(), 1u);
    // No draws are scripted, so the random source returns the minimum and counts the request. A
    // count of one shows that the fallback made exactly one random choice.
    EXPECT_EQ(unscriptedDraws, 1);
}

}  // namespace
}  // namespace tavor::testing
