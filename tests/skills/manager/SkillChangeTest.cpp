// Block changing and pill changing skills over the board: which blocks are
// chosen (status-free first), what they become, the change records and the
// versus message; the launcher's pills and the counters the later draws
// read; floating and its flag.
#include <gtest/gtest.h>

#include "rules/records/PuxUpdateDropCell.h"
#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

// Shared by the block tests and, through two derived fixtures, the pill tests. Results are read
// from three places: the board's own blocks, the change records in the logic's update result, and
// the messages the fake server received.
class SkillChangeTest : public SkillTest {
protected:
    void Start(engine::Task task) { manager->StartTask(std::move(task)); }
    void Versus() { playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI); }
    // Picks the change messages out of everything sent, in sending order. The result is a copy, so
    // a test has to call this again after a further skill.
    std::vector<proto::MultiGameSkillSigC1_3_5> SentChanges() const {
        std::vector<proto::MultiGameSkillSigC1_3_5> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::MultiGameSkillSigC1_3_5>()) out.push_back(*sig);
        return out;
    }
    // Keeps the change records among all kinds in the current update result; the cast gives null
    // for the other kinds, which are skipped.
    std::vector<std::shared_ptr<PuxUpdateChangeBlock>> ChangeRecords() {
        std::vector<std::shared_ptr<PuxUpdateChangeBlock>> out;
        for (const auto& r : Logic().UpdateResult().resultList)
            if (auto c = std::dynamic_pointer_cast<PuxUpdateChangeBlock>(r)) out.push_back(c);
        return out;
    }
    // An empty cell reads as BLOCK_TYPE_NONE, so a check on a missing block fails as a plain
    // mismatch instead of following a null pointer.
    proto::BlockType TypeAt(int x, int y) {
        const BlockPtr b = BlockAt(x, y);
        return b ? b->Type() : proto::BLOCK_TYPE_NONE;
    }
    // Launches the launcher pill, puts it down about column x and waits for
    // the next one.
    PuxGameBaseObj* LaunchAndRespawn(PuxGameBaseObj* pill, int x) {
        // The launch is reported while the block still has its launcher position; only then is the
        // block moved and added to the board. Column 1 gives x = 500 + 2000 = 2500, column 3 gives
        // 6500. Callers check the returned pill, as the wait may end without one.
        board->EventLaunch(*pill, pill->Block()->position);
        pill->Block()->position = Point(500 + 2000 * x, 0);
        Logic().AddGameBlock(pill->Block(), pill->Block()->position, false);
        return WaitForSpawn();
    }
    // The view of a model on the board.
    PuxGameBaseObj* PieceOf(const BlockPtr& block) {
        // An entry in the view list can be empty, so it is tested before its block is compared. A
        // model without a view gives null.
        for (const auto& ref : board->BlockObjectList())
            if (ref.Get() && ref->Block() == block) return ref.Get();
        return nullptr;
    }
    // With rotation 0 the pill lies flat: the red half at (1, 0), the blue half at (2, 0). The
    // split and drag tests depend on these two cells.
    MapInfo LyingPillBoard() {
        return test::StageMapBuilder(6, 8)
            .Pill(1, 0, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE)
            .Build();
    }
    // Type and both colours must match. A missing piece or block counts as not rainbow, so the
    // caller needs no null check.
    static bool IsRainbowTwo(const PuxGameBaseObj* piece) {
        const BlockPtr b = piece ? piece->Block() : nullptr;
        return b && b->Type() == proto::BLOCK_TYPE_PILL_TWO && b->blockData.colorType1 == proto::COLOR_TYPE_RAINBOW &&
               b->blockData.colorType2 == proto::COLOR_TYPE_RAINBOW;
    }
    const std::vector<proto::BlockType> kViruses{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS};
    // Adds boxes and colour bricks to the viruses. The rainbow skill treats these two groups
    // differently, which its two-pass test shows.
    const std::vector<proto::BlockType> kVersusTargets{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS,
                                                       proto::BLOCK_TYPE_GIMMICK_WOOD_BOX,
                                                       proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK};
};

// ---- Block changing ----

TEST_F(SkillChangeTest, MoreThanTheBoardHoldsChangesEveryVirusStatusFreeOnesFirst) {
    ReadyMap(test::StageMapBuilder(3, 2)
                 .Rows({"...",
                        "R.B"})
                 .Status(0, 0, proto::BLOCK_STATUS_ICE, 1)
                 .Build());
    // Kept from before the change, to prove that the block is altered in place and not replaced by
    // a new one.
    const std::int32_t iceId = BlockAt(0, 0)->ID;
    // First pass: only the blue one is status-free; second pass: the iced one.
    Draws({0, 0});
    // Five are wanted and two exist. Each pass sees one candidate, hence the bounds 1 and 1, and
    // the skill ends when nothing is left. With a delay of 0 all this happens inside Start.
    Start(manager->ChangeBlockTo(proto::CHARACTER_CODE_DR_01, 1017, kViruses, proto::BLOCK_TYPE_HELP_FLOWER, 5, 0.0f));
    EXPECT_EQ(bounds, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_HELP_FLOWER);
    EXPECT_EQ(TypeAt(2, 0), proto::BLOCK_TYPE_HELP_FLOWER);
    EXPECT_EQ(BlockAt(0, 0)->ID, iceId) << "the piece keeps its identity";
    EXPECT_EQ(BlockAt(0, 0)->blockData.colorType1, proto::COLOR_TYPE_RED);
    const auto records = ChangeRecords();
    // Every changed piece has a record of its own with one entry, rather than one record for the
    // whole skill.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0]->isSkill);
    EXPECT_EQ(records[0]->rewardType, 1017);
    EXPECT_EQ(records[0]->data.size(), 1u);
    EXPECT_TRUE(SentChanges().empty()) << "single play sends nothing";
    EXPECT_EQ(unscriptedDraws, 0);
}

TEST_F(SkillChangeTest, VersusChangeWaitsThenSendsEveryCellAndAnEmptyMessageWithoutCandidates) {
    Versus();
    ReadyRows({"...",
               "R.."});
    Start(manager->ChangeBlockTo(proto::CHARACTER_CODE_DR_01, 1007, kViruses, proto::BLOCK_TYPE_HELP_RANDOM, 1, 1.0f));
    EXPECT_TRUE(sound.IsPlaying(SOUND_GAME_PUX::Skill_Supporter_Active));
    // 0.9 s lies inside the 1 s wait and 1.1 s beyond it. The sound, by contrast, plays from the
    // start of the wait.
    RunAndCollect(0.9);
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_VIRUS) << "nothing changes during the wait";
    RunAndCollect(0.2);
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_HELP_RANDOM);
    auto sent = SentChanges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].ischagne());
    EXPECT_FALSE(sent[0].isadd());
    EXPECT_EQ(sent[0].charactercode(), proto::CHARACTER_CODE_DR_01);
    // The before and after lists run in parallel: entry 0 of one is the same cell as entry 0 of
    // the other.
    ASSERT_EQ(sent[0].beforeblocklist_size(), 1);
    ASSERT_EQ(sent[0].afterblocklist_size(), 1);
    EXPECT_EQ(sent[0].beforeblocklist(0).blocktype(), proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(sent[0].afterblocklist(0).blocktype(), proto::BLOCK_TYPE_HELP_RANDOM);

    // Nothing left to change: still a sound and an empty message.
    Start(manager->ChangeBlockTo(proto::CHARACTER_CODE_DR_01, 1018, kViruses, proto::BLOCK_TYPE_HELP_SHELL, 2, 0.0f));
    // The first change turned the only virus into a helper, so this second skill finds no
    // candidate. Its message follows the earlier one as entry 1.
    sent = SentChanges();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].beforeblocklist_size(), 0);
    EXPECT_TRUE(sent[1].ischagne());
}

// The delay passed is 0, yet the virus is still there when Start returns: for this character the
// change and its effect are tied to the arrival of the trail, which comes within 0.2 s.
TEST_F(SkillChangeTest, TheTrailCharacterChangesEachCellWhenItsTrailArrives) {
    ReadyRows({"...",
               "R.."});
    Start(manager->ChangeBlockTo(proto::CHARACTER_CODE_DR_15, 1018, kViruses, proto::BLOCK_TYPE_HELP_SHELL, 1, 0.0f));
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_VIRUS);
    EXPECT_TRUE(skillEffects.shown.empty()) << "the effect waits for the trail";
    RunAndCollect(0.2);
    EXPECT_EQ(TypeAt(0, 0), proto::BLOCK_TYPE_HELP_SHELL);
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    // The effect stores a screen position; converting it back to a cell shows that it appeared on
    // the changed block.
    EXPECT_EQ(board->GetBorderPosByScreenPos(skillEffects.shown[0].position), Point(0, 0));
}

TEST_F(SkillChangeTest, TheShellDoctorNeverGivesOneRowTwoShells) {
    ReadyRows({"...",
               "R.B"});
    // Both blocks chosen, then both draws ask for the shell (entry 0).
    Draws({0, 0, 0, 0});
    // Both viruses are in row 0. The first gets the shell it draws; the second draws the shell
    // too, but its row already has one, so it becomes the flower.
    Start(manager->ChangeBlockTo(proto::CHARACTER_CODE_DR_31, 1018, kViruses,
                                 {proto::BLOCK_TYPE_HELP_SHELL, proto::BLOCK_TYPE_HELP_FLOWER}, 2, 0.0f));
    std::vector<proto::BlockType> types{TypeAt(0, 0), TypeAt(2, 0)};
    // Sorting makes the check independent of which of the two blocks received the shell.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<proto::BlockType>{proto::BLOCK_TYPE_HELP_SHELL, proto::BLOCK_TYPE_HELP_FLOWER}));
}

TEST_F(SkillChangeTest, RainbowChangeTakesOtherTargetsOnlyInTheSecondPassAndReportsBothColoursRainbow) {
    Versus();
    ReadyMap(test::StageMapBuilder(4, 2)
                 .Rows({"....",
                        "R.B."})
                 .Cell(3, 0, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX)
                 .Build());
    // First pass over red, blue, box: the box is drawn (kept, two draws
    // spent), then red. Second pass over blue and box: box, then blue.
    Draws({2, 0, 1, 0});
    // All three candidates are wanted. The box passed over in the first pass stays in the list, so
    // the bound is 3 twice; red then leaves, and the second pass counts down from 2 to 1 as the
    // box and the blue virus are taken.
    Start(manager->ChangeBlockToRainbow(proto::CHARACTER_CODE_DR_01, 3027, kVersusTargets, 3, 1.0f));
    RunAndCollect(1.02);
    EXPECT_EQ(bounds, (std::vector<std::int32_t>{3, 3, 2, 1}));
    for (const int x : {0, 2, 3}) {
        const BlockPtr b = BlockAt(x, 0);
        ASSERT_TRUE(b) << x;
        EXPECT_EQ(b->Type(), proto::BLOCK_TYPE_PILL_ONE) << x;
        EXPECT_EQ(b->blockData.colorType1, proto::COLOR_TYPE_RAINBOW) << x;
    }
    EXPECT_EQ(skillEffects.shown.size(), 3u);
    const auto sent = SentChanges();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].afterblocklist_size(), 3);
    // The message lists the cells in the order they changed: red from the first pass, then the
    // box, which had to wait for the second.
    EXPECT_EQ(sent[0].beforeblocklist(0).colortype1(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(sent[0].beforeblocklist(1).blocktype(), proto::BLOCK_TYPE_GIMMICK_WOOD_BOX);
    for (const auto& after : sent[0].afterblocklist()) {
        EXPECT_EQ(after.blocktype(), proto::BLOCK_TYPE_PILL_ONE);
        EXPECT_EQ(after.colortype1(), proto::COLOR_TYPE_RAINBOW);
        EXPECT_EQ(after.colortype2(), proto::COLOR_TYPE_RAINBOW);
    }
}

// This differs from ChangeBlockTo, which without candidates still plays its sound and sends an
// empty message in versus play; here neither happens.
TEST_F(SkillChangeTest, RainbowChangeWithoutCandidatesEndsSilently) {
    Versus();
    ReadyRows({"...",
               "..."});
    Start(manager->ChangeBlockToRainbow(proto::CHARACTER_CODE_DR_01, 1025, kViruses, 2, 0.0f));
    RunAndCollect(0.5);
    EXPECT_TRUE(SentChanges().empty());
    EXPECT_FALSE(sound.IsPlaying(SOUND_GAME_PUX::Skill_Supporter_Active));
}

TEST_F(SkillChangeTest, RandomHelpChangeAsksForAtLeastOneHelperOfThree) {
    ReadyRows({"....",
               "RBRB"});
    // randomCount drawn lowest (1); the rest of the draws take entry 0.
    Start(manager->ChangeBlockToRandom(proto::CHARACTER_CODE_DR_01, 3036, kViruses, 3, 0.0f));
    RunAndCollect(0.5);
    ASSERT_FALSE(bounds.empty());
    // A bound of 3 gives draws 0 to 2, and adding 1 makes the helper count 1 to 3. The lowest draw
    // means one helper, and the other two of the three changes become rainbow pills, leaving one
    // of the four viruses as it was.
    EXPECT_EQ(bounds[0], 3) << "1 to 3 inclusive";
    int helpers = 0, rainbows = 0;
    for (int x = 0; x < 4; ++x) {
        const proto::BlockType t = TypeAt(x, 0);
        helpers += t == proto::BLOCK_TYPE_HELP_SHELL || t == proto::BLOCK_TYPE_HELP_FLOWER;
        rainbows += t == proto::BLOCK_TYPE_PILL_ONE;
    }
    EXPECT_EQ(helpers, 1);
    EXPECT_EQ(rainbows, 2);
    // 3036 shows the telegraph of 1025.
    EXPECT_EQ(skillEffects.shown.back().rewardType, 1025);
}

// ---- Pill changing ----

class RainbowPillTest : public SkillChangeTest {
protected:
    // Looks at the colours alone, without the type check of IsRainbowTwo, for the pills drawn
    // after the skill.
    static bool RainbowColours(const PuxGameBaseObj* piece) {
        const BlockPtr b = piece ? piece->Block() : nullptr;
        return b && b->blockData.colorType1 == proto::COLOR_TYPE_RAINBOW &&
               b->blockData.colorType2 == proto::COLOR_TYPE_RAINBOW;
    }
    // Uses the skill with `amount` on a launcher that holds a pill, then
    // launches twice: whether the launcher, the next pill and the next two
    // draws came out rainbow, and the counter after the skill.
    void Check(std::int32_t amount, std::array<bool, 4> rainbow, std::int32_t counterAfterSkill) {
        ReadyRows({"......", "......", "......", "......", "......", "......", "......", "R....."});
        PuxGameBaseObj* pill = WaitForSpawn();
        ASSERT_NE(pill, nullptr);
        Start(manager->ChangeRainbowPill(proto::CHARACTER_CODE_DR_01, 3021, amount, 0.0f));
        EXPECT_EQ(IsRainbowTwo(board->SpawnBlockObj()), rainbow[0]);
        EXPECT_EQ(IsRainbowTwo(board->NextBlockObj()), rainbow[1]);
        // The launcher and the next pill are served first and the counter keeps what remains for
        // later draws: 3 leaves 1, and 1 leaves 0.
        EXPECT_EQ(manager->Counters().spawnRainbowCount_By_ActiveSkill, counterAfterSkill);
        // The two pills go to different columns, 1 and 3, and each launch brings up a newly drawn
        // next pill to inspect.
        pill = LaunchAndRespawn(pill, 1);
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(RainbowColours(board->NextBlockObj()), rainbow[2]);
        pill = LaunchAndRespawn(pill, 3);
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(RainbowColours(board->NextBlockObj()), rainbow[3]);
        EXPECT_EQ(manager->Counters().spawnRainbowCount_By_ActiveSkill, -1) << "the counter rests at -1";
    }
};

// Traced: the launcher and the next pill use two of the three, the first new draw uses the last
// one, and the second new draw is ordinary again.
TEST_F(RainbowPillTest, ThreeTurnTheLauncherTheNextAndTheNextDraw) { Check(3, {true, true, true, false}, 1); }

// The launcher uses up the whole amount, so the pill already shown as next and both later draws
// keep their colours.
TEST_F(RainbowPillTest, OneTurnsOnlyTheLauncher) { Check(1, {true, false, false, false}, 0); }

TEST_F(SkillChangeTest, SamePillMarksTheLauncherAndTheShownNextAndKeepsTheRestForLaterDraws) {
    ReadyRows({"......", "......", "......", "......", "......", "......", "......", "R....."});
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // Of the three, one goes to the launcher and one to the shown next pill, which leaves
    // samePillColorCount at 1. Same means that both halves take one colour, whichever it is.
    Start(manager->ChangeSamePill(proto::CHARACTER_CODE_DR_01, 1020, 3, 0.0f));
    Frame();
    for (PuxGameBaseObj* piece : {board->SpawnBlockObj(), board->NextBlockObj()}) {
        const BlockPtr b = piece->Block();
        EXPECT_EQ(b->Type(), proto::BLOCK_TYPE_PILL_TWO);
        EXPECT_EQ(b->blockData.colorType2, b->blockData.colorType1);
    }
    // The next pill is shown reduced, and changing its colours must not reset that scale.
    EXPECT_FLOAT_EQ(board->NextBlockObj()->transform().localScale.x, 0.37f);
    EXPECT_EQ(manager->Counters().samePillColorCount, 1);
}

class TwoHalfPillTest : public SkillChangeTest {
protected:
    // The launcher pill takes the two-half look after the effect; the next
    // pill only while the count has not run out.
    void Check(std::int32_t amount, bool nextTurned) {
        ReadyRows({"......", "......", "......", "......", "......", "......", "......", "R....."});
        ASSERT_NE(WaitForSpawn(), nullptr);
        auto* spawn = dynamic_cast<PuxGameBlockPillObj*>(board->SpawnBlockObj());
        auto* next = dynamic_cast<PuxGameBlockPillObj*>(board->NextBlockObj());
        // Both casts and both pillTwo references must hold before the checks below follow them; a
        // launcher piece of another class would give null.
        ASSERT_TRUE(spawn && next && spawn->pillTwo.Get() && next->pillTwo.Get());
        Start(manager->ChangeTwoHalfPill(proto::CHARACTER_CODE_DR_01, 1024, amount, 0.5f));
        // 20 frames are 0.4 s, still within the 0.5 s effect; 40 more bring the total to 1.2 s,
        // well past it.
        Frames(20);
        EXPECT_FALSE(spawn->pillTwo->isChangeTwoHalfPill) << "not before the effect has played";
        Frames(40);
        EXPECT_TRUE(spawn->pillTwo->isChangeTwoHalfPill);
        EXPECT_EQ(next->pillTwo->isChangeTwoHalfPill, nextTurned);
        // Each turned pill takes one off the count, so both cases end at 0: 1 - 1 and 2 - 2.
        EXPECT_EQ(manager->changeTwoHalfPillCount(), amount - (nextTurned ? 2 : 1));
    }
};

TEST_F(TwoHalfPillTest, OneTurnsOnlyTheLauncherPill) { Check(1, false); }

// The launcher takes the first of the two and one is left for the pill shown as next.
TEST_F(TwoHalfPillTest, TwoTurnTheNextPillToo) { Check(2, true); }

// The existing block shrinks to its red half and stays at (1, 0). The blue half becomes a new
// block at (2, 0) with its own view and its own uid, so the two can no longer be taken for one
// piece.
TEST_F(SkillChangeTest, ASplitTwoHalfPillLeavesTwoSinglePillsOfItsColours) {
    ReadyMap(LyingPillBoard());
    const BlockPtr pill = BlockAt(1, 0);
    ASSERT_TRUE(pill);
    auto* piece = dynamic_cast<PuxGameBlockPillObj*>(PieceOf(pill));
    ASSERT_NE(piece, nullptr);
    const std::size_t viewsBefore = board->BlockObjectList().size();
    manager->DevideTwoHalfPill(*piece);
    EXPECT_EQ(pill->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(pill->blockData.colorType1, proto::COLOR_TYPE_RED);
    ASSERT_EQ(board->BlockObjectList().size(), viewsBefore + 1);
    // The view of the new half is appended, so it is the last in the list; the count check above
    // has made sure that one was added.
    const BlockPtr half = board->BlockObjectList().back()->Block();
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(half->blockData.colorType1, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(half->blockData.point, Point(2, 0));
    EXPECT_NE(half->blockData.uid, pill->blockData.uid);
}

TEST_F(SkillChangeTest, OverlappingFloatingKeepsTheFlagAndThePillsMovingUntilTheLastEnds) {
    ReadyMap(LyingPillBoard());
    const BlockPtr pill = BlockAt(1, 0);
    ASSERT_TRUE(pill);
    ASSERT_NE(PieceOf(pill), nullptr);
    using MOVE = PuxGameBlockState::MOVE_TYPE;
    // A freshly laid out block starts in the SPAWN state. Waiting until it has left that state
    // makes sure the MOVE seen later comes from the skill.
    Frames(10);
    ASSERT_NE(pill->blockState.MoveType(), MOVE::SPAWN) << "the start layout has settled";
    Start(manager->ChangePillStateMove(proto::CHARACTER_CODE_DR_01, 1021, 1.0f, 0.0f));
    // Two runs overlap, one of 1 s and one of 2 s. They are counted, and the flag holds while the
    // count is above zero, so the end of the shorter run must not stop the pills.
    Start(manager->ChangePillStateMove(proto::CHARACTER_CODE_DR_01, 1021, 2.0f, 0.0f));
    EXPECT_TRUE(manager->IsPillStateChangeSkill());
    EXPECT_TRUE(board->IsPillStateChangeSkill()) << "the board reads the flag through its door";
    EXPECT_EQ(pill->blockState.MoveType(), MOVE::MOVE);
    EXPECT_EQ(manager->PillStateChangeCount(), 2);
    // 60 frames are 1.2 s, past the first run. The 100 paused frames add nothing, and 50 more in
    // play bring the total to 2.2 s, past the second.
    Frames(60);
    EXPECT_EQ(manager->PillStateChangeCount(), 1) << "the shorter one ended";
    EXPECT_TRUE(board->IsPillStateChangeSkill()) << "the longer one still floats";
    EXPECT_EQ(pill->blockState.MoveType(), MOVE::MOVE) << "the pills stay movable";
    playInfo->SetGameState(GameState::Pause);
    Frames(100);
    EXPECT_TRUE(manager->IsPillStateChangeSkill()) << "paused time does not count";
    playInfo->SetGameState(GameState::Play);
    Frames(50);
    EXPECT_FALSE(manager->IsPillStateChangeSkill());
    EXPECT_FALSE(board->IsPillStateChangeSkill());
    EXPECT_EQ(pill->blockState.MoveType(), MOVE::STOP);
}

// The run would last 5 s and is cut off at once. Its share of the count has to be given back even
// then, or the board would go on treating its pills as floating.
TEST_F(SkillChangeTest, FloatingEndsItsCountWhenTheManagerStopsItsTasks) {
    ReadyRows({"......", "......", "......", "......", "......", "......", "......", "R....."});
    Start(manager->ChangePillStateMove(proto::CHARACTER_CODE_DR_01, 1021, 5.0f, 0.0f));
    ASSERT_TRUE(board->IsPillStateChangeSkill());
    manager->StopAllTasks();
    EXPECT_FALSE(board->IsPillStateChangeSkill());
}

TEST_F(SkillChangeTest, ATouchedLyingPillLeavesBothItsCells) {
    ReadyMap(LyingPillBoard());
    const BlockPtr pill = BlockAt(1, 0);
    ASSERT_TRUE(pill);
    PuxGameBaseObj* piece = PieceOf(pill);
    ASSERT_NE(piece, nullptr);
    Start(manager->ChangePillStateMove(proto::CHARACTER_CODE_DR_01, 1021, 5.0f, 0.0f));
    // Touching the pill takes it off the board and makes it the dragged piece. It covers two
    // cells, so both must be empty afterwards, with one drop record for each.
    manager->ActivePillStateChange(*piece);
    EXPECT_FALSE(BlockAt(1, 0));
    EXPECT_FALSE(BlockAt(2, 0));
    int drops = 0;
    for (const auto& r : Logic().UpdateResult().resultList)
        drops += std::dynamic_pointer_cast<PuxUpdateDropCell>(r) != nullptr;
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(manager->DragBlock(), piece);
    // Called on the board but checked on the manager: ending the drag must reach the manager's
    // pointer too, so that it does not keep a piece no longer being dragged.
    board->ClearPillStateChangeDragObj();
    EXPECT_EQ(manager->DragBlock(), nullptr) << "the end of the drag forgets the piece";
}

}  // namespace
}  // namespace tavor::testing
