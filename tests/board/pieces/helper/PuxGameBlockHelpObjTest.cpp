// The helper views over real templates: set off by hits, timed on the
// engine clock, and what they hand back to the rules and the player.
#include <gtest/gtest.h>

#include <ostream>

#include "board/pieces/GimmickFixture.h"
#include "board/pieces/helper/PuxGameBlockHelpObjs.h"
#include "board/pieces/helper/PuxHelperTemplates.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor::testing {
namespace {

using S = proto::BlockStatus;
using SOUND = SOUND_GAME_PUX;
using BREAK = PuxUpdateBreak::BREAK_TYPE;

class HelpObjTest : public GimmickTest {};

// The hit and the first engine frame do different things. The hit shows the trail and plays the
// break sound, while the action sound, the waiting flag and the hidden picture are checked after
// one frame. IsShellMoving stays false until the start-up has passed, yet isActive holds from the
// hit onward.
TEST_F(HelpObjTest, ShellSetOffIsHeldForItsStartUpThenMovesAndCountsAsActiveThroughout) {
    auto* shell = Place<PuxGameBlockHelpShellObj>(proto::BLOCK_TYPE_HELP_SHELL, {2, 2});
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->isActive());
    EXPECT_FALSE(shell->shellTrail->activeSelf());
    EXPECT_TRUE(Break(*shell));
    // The shell does not leave through its break: the rules move and end it.
    EXPECT_TRUE(shell->IsUsing());
    EXPECT_TRUE(shell->isActive());
    EXPECT_TRUE(shell->shellTrail->activeSelf());
    EXPECT_EQ(Played(SOUND::Break_Shell), 1);
    ASSERT_EQ(board->blockEffects.size(), 1u);
    EXPECT_EQ(board->blockEffects[0], proto::BLOCK_TYPE_HELP_SHELL);
    engine().RunFrames(1, 0.02);
    // Bound by reference to the view's own block, so the later expectations read its flags as they
    // change rather than a snapshot.
    const PuxGameBlock& b = *shell->Block();
    EXPECT_EQ(Played(SOUND::Help_Shell_Action), 1);
    EXPECT_TRUE(b.ShellDramaWating);
    EXPECT_FALSE(b.IsShellMoving());
    EXPECT_FALSE(shell->imgShell->gameObject().activeSelf());
    // The frame above used 0.02 s, so this stops about 0.04 s before the start-up ends, and the
    // 0.08 s that follow end about 0.04 s past it. The margins are wider than one frame, so
    // rounding does not decide the result.
    Seconds(PuxHelperTemplates::kShellStartUpSeconds - 0.06);
    EXPECT_TRUE(b.ShellDramaWating);
    Seconds(0.08);
    EXPECT_FALSE(b.ShellDramaWating);
    EXPECT_TRUE(b.IsShellMoving());
    EXPECT_TRUE(shell->isActive());
    // Set up again, it rests.
    shell->SetSkin(shell->Block());
    EXPECT_FALSE(shell->isActive());
}

TEST_F(HelpObjTest, FlowerHitTwiceBurstsOnceAfterHalfASecond) {
    // In the corner, the square around the flower keeps only (0,0), (1,0), (0,1) and (1,1) on the
    // board. With the brick left out, three marks remain.
    auto* flower = Place<PuxGameBlockHelpFlowerObj>(proto::BLOCK_TYPE_HELP_FLOWER, {0, 0});
    ASSERT_NE(flower, nullptr);
    Place(proto::BLOCK_TYPE_VIRUS, {1, 0});
    Place(proto::BLOCK_TYPE_VIRUS, {1, 1});
    Place(proto::BLOCK_TYPE_GIMMICK_BRICK, {0, 1});  // breakable now: no mark
    Place(proto::BLOCK_TYPE_VIRUS, {2, 2});          // outside the square
    EXPECT_TRUE(Break(*flower));
    EXPECT_TRUE(flower->IsActive());
    EXPECT_EQ(LastTrigger(*flower), "Active");
    // The flower's own cell and the two viruses next to it.
    EXPECT_EQ(board->influences.size(), 3u);
    Seconds(0.2);
    // Hit again 0.2 s into the wait. The checks fall at about 0.46 s and 0.52 s from the first
    // hit, so a second hit that restarted the half second would put the burst near 0.7 s and fail
    // the test.
    Break(*flower);
    EXPECT_EQ(Played(SOUND::Gimmick_Bomb_2), 1);
    Seconds(0.26);
    EXPECT_TRUE(flower->IsUsing());
    // Just before the half second nothing may be queued yet: the record comes with the burst, not
    // with the hit.
    EXPECT_TRUE(logic().UpdateResult().resultList.empty());
    Seconds(0.06);
    EXPECT_FALSE(flower->IsUsing());
    EXPECT_EQ(Played(SOUND::Gimmick_Bomb_3), 1);
    ASSERT_EQ(board->animations.size(), 1u);
    EXPECT_EQ(board->animations[0], PuxGameBlockHelpFlowerObj::kBurstAnimationType);
    // One Flower record, queued for the board's next drain, with the cells
    // the rules broke around it.
    const auto& queued = logic().UpdateResult().resultList;
    ASSERT_EQ(queued.size(), 1u);
    const auto& record = static_cast<const PuxUpdateBreak&>(*queued[0]);
    EXPECT_EQ(record.breakType, BREAK::Flower);
    EXPECT_FALSE(record.data.empty());
    // Long enough for a second burst from the second hit to show itself. The sound count must
    // still be one.
    Seconds(1.0);
    EXPECT_EQ(Played(SOUND::Gimmick_Bomb_3), 1);
}

TEST_F(HelpObjTest, MushroomLeavesAndTheQuestionMarkStays) {
    auto* mushroom = Place(proto::BLOCK_TYPE_HELP_MUSHROOM, {1, 1});
    EXPECT_TRUE(Break(*mushroom));
    EXPECT_FALSE(mushroom->IsUsing());
    EXPECT_EQ(Played(SOUND::Break_Mushroom), 1);
    for (proto::BlockType type : {proto::BLOCK_TYPE_HELP_RANDOM, proto::BLOCK_TYPE_HELP_RANDOM_SHELL,
                                  proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, proto::BLOCK_TYPE_HELP_RANDOM_FLOWER}) {
        SCOPED_TRACE(type);
        // Played counts every request since the last clear, so without this the second type would
        // already find the first type's sound.
        sound.requests.clear();
        auto* mark = Place<PuxGameBlockHelpRandomObj>(type, {3, 3});
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(Break(*mark));
        EXPECT_TRUE(mark->IsUsing());
        EXPECT_EQ(Played(SOUND::Break_QuestionMark), 1);
        // A status-only hit answers as the base does, without the sound.
        mark->Block()->blockData.AddStatus(S::BLOCK_STATUS_ICE, 2);
        mark->SetBlockStatus();
        // The ice takes this hit, so the answer is false, and the count of one below is still the
        // sound of the earlier full break.
        EXPECT_FALSE(Break(*mark, S::BLOCK_STATUS_ICE));
        EXPECT_EQ(Played(SOUND::Break_QuestionMark), 1);
    }
}

TEST_F(HelpObjTest, BonusBoxCountsDownThroughValueRecordsAndMovesItsDigits) {
    auto* box = Place<PuxGameBlockHelpBonusCntBoxObj>(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {2, 2}, 10);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->countText->text, "10");
    // The position tables are indexed by digit count less one: "10" has two digits and uses entry
    // 1, "9" has one and uses entry 0.
    EXPECT_EQ(box->countText->transform().localPosition, box->cntTextPosByDigit[1]);
    EXPECT_EQ(box->signText->transform().localPosition, box->signTextPosByDigit[1]);
    const auto value = static_cast<std::int32_t>(PuxUpdateCellData::UPDATE_TYPE::VALUE);
    // For this piece the second argument is a change to the count, not a new count: 10 and -1 give
    // 9.
    box->UpdateCellData(value, -1);
    EXPECT_EQ(box->Block()->blockData.hp, 9);
    EXPECT_EQ(box->countText->text, "9");
    EXPECT_EQ(box->prevCountText->text, "10");
    EXPECT_EQ(box->countText->transform().localPosition, box->cntTextPosByDigit[0]);
    // The previous text still reads "10" but takes the place of the new, one-digit count, so both
    // texts lie on the same spot.
    EXPECT_EQ(box->prevCountText->transform().localPosition, box->cntTextPosByDigit[0]);
    EXPECT_EQ(box->signText->transform().localPosition, box->signTextPosByDigit[0]);
    // Other updates, or a count already used up, leave the count alone.
    box->UpdateCellData(static_cast<std::int32_t>(PuxUpdateCellData::UPDATE_TYPE::NONE), -1);
    EXPECT_EQ(box->Block()->blockData.hp, 9);
    box->Block()->blockData.hp = 0;
    // A count of 0 is the floor; applying -1 here would leave -1 in the block.
    box->UpdateCellData(value, -1);
    EXPECT_EQ(box->Block()->blockData.hp, 0);
}

// One way for the box to go: the break type, the count left at that moment, whether that count
// must reach the board's bonuses, and the sound expected.
struct BoxBreakCase {
    const char* name;
    BREAK type;
    std::int32_t hp;
    bool handed;
    SOUND sound;
};
// Listed by name, not by bytes.
void PrintTo(const BoxBreakCase& c, std::ostream* os) { *os << c.name; }


// HelpObjTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class BonusBoxBreakTest : public HelpObjTest, public ::testing::WithParamInterface<BoxBreakCase> {};

TEST_P(BonusBoxBreakTest, BreakHandsTheCountOverOnlyWhenTheBoxWasBrokenBeforeItRanOut) {
    const BoxBreakCase& c = GetParam();
    auto* box = Place<PuxGameBlockHelpBonusCntBoxObj>(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {2, 2}, c.hp);
    EXPECT_TRUE(Break(*box, S::BLOCK_STATUS_NONE, c.type));
    EXPECT_FALSE(box->IsUsing());
    EXPECT_EQ(Played(c.sound), 1);
    if (c.handed) {
        ASSERT_EQ(board->bonuses.size(), 1u);
        EXPECT_EQ(board->bonuses[0], c.hp);
    } else {
        EXPECT_TRUE(board->bonuses.empty());
    }
}

// The rows separate two conditions. "CountedOut" still has 1 left but gives nothing because of its
// break type HP, and "Empty" has the Match type but gives nothing because its count is 0. Only
// "Matched" meets both and hands over 3.
INSTANTIATE_TEST_SUITE_P(Breaks, BonusBoxBreakTest,
                         ::testing::Values(BoxBreakCase{"Matched", BREAK::Match, 3, true, SOUND::Break_BonusCntBox_1},
                                           BoxBreakCase{"CountedOut", BREAK::HP, 1, false, SOUND::Break_BonusCntBox_2},
                                           BoxBreakCase{"Empty", BREAK::Match, 0, false, SOUND::Break_BonusCntBox_2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpObjTest, BonusBoxHitOnItsStatusOnlyKeepsTheCount) {
    auto* box = Place<PuxGameBlockHelpBonusCntBoxObj>(proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, {2, 2}, 4);
    box->Block()->blockData.AddStatus(S::BLOCK_STATUS_ICE, 2);
    box->SetBlockStatus();
    // Ice takes the hit, so neither the view, the count of 4 nor the board's bonuses may change.
    EXPECT_FALSE(Break(*box, S::BLOCK_STATUS_ICE));
    EXPECT_TRUE(box->IsUsing());
    EXPECT_TRUE(board->bonuses.empty());
    EXPECT_EQ(box->Block()->blockData.hp, 4);
}

}  // namespace
}  // namespace tavor::testing
