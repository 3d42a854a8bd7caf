/*
 * Breaks, adds and drops are put by hand into the rules' result queue and drained, and the tests
 * then check what the board counted, scored, sent and ended. A board subclass stands in for the
 * piece views: it answers each break itself and notes which hooks the drain called, in order. Most
 * tests add records to the live queue and call UpdatedResultList directly, which needs no frames,
 * while the timed ones run engine frames. The game state decides whether the board steps at all,
 * so tests set it first, and getting a new map ready starts a new game on the same board.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TavorSourceDir.h"
#include "board/game/BoardFixture.h"
#include "support/DevMasterData.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateDropCell.h"

namespace tavor::test {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;

// A board whose every broken cell has a view that breaks, and that records
// the hooks the drain calls.
class ViewedBoard : public PuxGameBoard {
public:
    // Answers for the piece without touching a view: Broke lets the entry go through as a shown
    // break, NoView makes the drain treat it as skipped. The flag applies to the whole board, not
    // to single entries.
    PieceBreak BreakPiece(const PuxUpdateBreak::Data&, const PuxUpdateBreak&) override {
        return withViews ? PieceBreak::Broke : PieceBreak::NoView;
    }
    void SendUpdateBreak(const std::vector<proto::BlockInfo>& blocks, const std::vector<proto::EdgeInfo>&,
                         const std::array<std::int32_t, kBoardColorCount>&, std::int32_t comboCount,
                         const PuxUpdateBreak&) override {
        // The values below are overwritten by each break hook, so after several breaks only the
        // latest blocks and combo count can be checked. The order of the hooks is kept in full.
        calls.push_back("Break");
        lastBroke = blocks;
        lastComboCount = comboCount;
    }
    void SendUpdateDropCell(const PuxUpdateBase&) override { calls.push_back("DropCell"); }
    void SendUpdateMoveCell(const PuxUpdateMoveBlock&) override { calls.push_back("MoveCell"); }
    void SendUpdateAddCell(const PuxUpdateAddCell&) override { calls.push_back("AddCell"); }

    // Read at the moment of the break, so a test must turn it off before it drains.
    bool withViews = true;
    std::vector<std::string> calls;
    std::vector<proto::BlockInfo> lastBroke;
    std::int32_t lastComboCount = 0;
};

// Builds a break entry without a block on the board. Entries share id 1 unless the caller passes
// another, so tests that need to tell cells apart give their own ids.
PuxUpdateBreak::Data Entry(proto::BlockType type, proto::ColorType color, proto::BlockStatus status = proto::BLOCK_STATUS_NONE,
                           std::int32_t id = 1) {
    PuxUpdateBreak::Data d;
    d.id = id;
    d.blockType = type;
    d.color = color;
    d.hp = 1;
    d.blockStatusInfo.status = status;
    return d;
}

class PuxGameBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Replace the fixture's board by one with views.
        engine::Engine::Instance().DestroyImmediate(board);
        // The same object is kept under two pointers: the fixture's helpers use board, and the
        // tests read the recorded hooks through viewed. Both must be set before Wire and Ready
        // run, as the old board is already destroyed.
        viewed = engine::Engine::Instance().CreateObject("ViewedBoard")->AddComponent<ViewedBoard>();
        board = viewed;
        Wire();
        // The strings run from the highest y down to y 0, so "R.B", the fourth of five, lies at y
        // 1 with red at x 0 and blue at x 2. The middle column stays free.
        auto b = StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."});
        b.Rule().playType = 1;
        b.Rule().gameTimeLimit = 60;
        Ready(b.Build());
        // Drops whatever hooks ran while the game was made ready, so that a test sees just its
        // own.
        viewed->calls.clear();
    }

    // A reference to the queue the board drains, not a copy: what a test adds or sets here is what
    // the next drain works on.
    PuxGameUpdateResult& Result() { return board->gameLogic.UpdateResult(); }

    // Queues one break record holding all the given entries. Calling it twice before a drain gives
    // two records, which matters where something is reckoned per record, such as the bonus for
    // four viruses.
    std::shared_ptr<PuxUpdateBreak> AddBreak(std::vector<PuxUpdateBreak::Data> data, BREAK type = BREAK::Match) {
        auto record = Result().Make<PuxUpdateBreak>(type);
        record->data = std::move(data);
        Result().Add(record);
        return record;
    }

    ViewedBoard* viewed = nullptr;
};

TEST_F(PuxGameBoardTest, TheBoardStepsOnlyInItsStatesAndTheEngineOnlyInPlay) {
    // Each state is paired with the value OnFixedUpdate must return in it. A new state needs a row
    // here, or its stepping goes untested.
    const std::pair<GameState, bool> states[] = {
        {GameState::None, false},         {GameState::CountDown, false},      {GameState::Play, true},
        {GameState::WaitMultiContinuePlay, true}, {GameState::Skill, true},   {GameState::SubCharacterSkill, true},
        {GameState::Pause, false},        {GameState::ClearBreak, true},      {GameState::LastBonus, true},
        {GameState::HiddenStageReward, true}, {GameState::Finish, false},     {GameState::GameEnd, false},
        {GameState::ActiveItem, true},    {GameState::Result, false}};
    for (const auto& [state, steps] : states) {
        // The state is set anew for every row, because a step can change it itself:
        // WaitMultiContinuePlay moves on to Play.
        playInfo->SetGameState(state);
        EXPECT_EQ(board->OnFixedUpdate(), steps) << GameStateName(state);
    }

    // A launched pill travels in Play only; in Skill the drain still runs.
    playInfo->SetGameState(GameState::Skill);
    BlockPtr pill = board->gameLogic.GetNextSpawnPill(false);
    pill->blockData.rotType = proto::ROTATION_TYPE_90;  // standing in the free middle column
    // The pill is marked as spawning and placed on the board before the launch, so that it would
    // travel if the state allowed it.
    pill->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::SPAWN);
    ASSERT_TRUE(board->gameLogic.AddGameBlock(pill, pill->GetMainPos(Point(1, 1)), false));
    board->gameLogic.EventLaunch();
    // Copied before any frames run, so both halves of the test measure from the same point.
    const Point start = pill->position;
    AddBreak({Entry(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)});
    Frames(100);
    // A hundred frames in Skill leave the pill where it was, yet the queued break was sent and
    // scored: the drain and the travel depend on the state separately.
    EXPECT_EQ(pill->position, start);
    EXPECT_EQ(viewed->calls, std::vector<std::string>{"Break"});
    EXPECT_GT(playInfo->User[0].score.Value(), 0.0f);
    playInfo->SetGameState(GameState::Play);
    Frames(100);
    // Travel goes toward higher y. The move type is printed on failure to show in which phase the
    // pill was stuck.
    EXPECT_GT(pill->position.y, start.y) << static_cast<int>(pill->blockState.MoveType());
}

TEST_F(PuxGameBoardTest, AfterTheEndANewLineStillLandsAndThenTheBoardRests) {
    board->SendGameEnd(proto::GAME_END_TYPE_PILLOVER);
    ASSERT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    // With an empty queue the ended board does not step. The same check at the end of the test
    // shows that it comes to rest again after the line.
    EXPECT_FALSE(board->OnFixedUpdate());
    // The server's line arrives after the end: a red virus at the left.
    proto::GameNewLineSig line;
    // One block for each of the three columns. Just column 0 carries a virus, with uid 900, and
    // the other two are sent as empty cells with uid 0.
    for (int x = 0; x < 3; ++x) {
        proto::BlockInfo* b = line.add_newlines();
        b->set_blocktype(x == 0 ? proto::BLOCK_TYPE_VIRUS : proto::BLOCK_TYPE_NONE);
        b->set_colortype1(proto::COLOR_TYPE_RED);
        b->set_uid(x == 0 ? 900 : 0);
    }
    // The block is held by its pointer, not looked up again by its cell, since the line is about
    // to move it.
    const BlockPtr red = board->gameLogic.MainCellData.At(0, 1).block;
    ASSERT_TRUE(red);
    board->OnGameNewLineSig(line);
    ASSERT_FALSE(Result().resultList.empty());
    // The state is still GameEnd during these frames, so it is the queued records that let the
    // board step until the queue is empty.
    Frames(10);
    EXPECT_TRUE(Result().resultList.empty()) << "the line's records are still queued";
    // The old blocks must make room before the new ones appear, so the move is shown ahead of the
    // add.
    EXPECT_EQ(viewed->calls, (std::vector<std::string>{"MoveCell", "AddCell"}));
    // The whole layout shifts one cell toward y 0, red going from y 1 to y 0, and the new line
    // comes in at y 4, the far row of the five.
    EXPECT_EQ(board->gameLogic.MainCellData.At(0, 0).block, red);
    ASSERT_TRUE(board->gameLogic.MainCellData.At(0, 4).block);
    EXPECT_EQ(board->gameLogic.MainCellData.At(0, 4).block->blockData.uid, 900);
    // Landed: the ended board steps no more.
    EXPECT_FALSE(board->OnFixedUpdate());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
}

TEST_F(PuxGameBoardTest, WaitMultiContinuePlayDrainsOnceThenPlaysWithDropsOn) {
    // Switched off first, so that the check below proves the step turned it back on.
    board->gameLogic.EnableBlockDrop = false;
    playInfo->SetGameState(GameState::WaitMultiContinuePlay);
    AddBreak({Entry(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED)});
    // One frame is enough for both parts: the queued break is drained, and the state then changes
    // to Play.
    Frames(1);
    EXPECT_EQ(viewed->calls.size(), 1u);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_TRUE(board->gameLogic.EnableBlockDrop);
}

TEST_F(PuxGameBoardTest, RecordsAreDrainedByPriorityAndTheResultCleared) {
    auto add = Result().Make<PuxUpdateAddCell>();
    auto brk = Result().Make<PuxUpdateBreak>(BREAK::Match);
    brk->data.push_back(Entry(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED));
    PuxGameBlock someBlock;
    auto drop = Result().Make<PuxUpdateDropCell>(someBlock, Point(0, 0));
    // The priorities are set by hand to differ from the order of adding: add, break, drop are
    // queued as 3, 1, 2 and must come out as break, drop, add. A drain in queue order would fail
    // here.
    add->priority = 3;
    brk->priority = 1;
    drop->priority = 2;
    Result().Add(add);
    Result().Add(brk);
    Result().Add(drop);
    board->UpdatedResultList(0.02f);
    EXPECT_EQ(viewed->calls, (std::vector<std::string>{"Break", "DropCell", "AddCell"}));
    EXPECT_TRUE(Result().resultList.empty());
}

struct CountCase {
    // Also used as the suffix of the generated test's name, so it has to be unique in the table
    // and made of letters and digits.
    std::string name;
    proto::BlockType type;
    proto::BlockStatus status;
    // The counts expected after breaking one single entry of this type and status.
    std::int32_t pills, viruses, gimmicks, helpers;
    // GoogleTest finds this by argument lookup and prints the row's name on failure instead of its
    // raw bytes.
    friend void PrintTo(const CountCase& row, std::ostream* os) { *os << row.name; }
};

// Every row runs SetUp again, so the counters start from a fresh board and need no subtraction.
class BreakCounting : public PuxGameBoardTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BreakCounting, CountsByStatusAndKind) {
    const CountCase& c = GetParam();
    AddBreak({Entry(c.type, proto::COLOR_TYPE_BLUE, c.status)});
    board->UpdatedResultList(0.0f);
    EXPECT_EQ(board->RemovePillCount(), c.pills);
    // Viruses are counted per colour, so the lookup has to use the same blue the entry was made
    // with.
    EXPECT_EQ(board->RemoveVirusCount()[proto::COLOR_TYPE_BLUE], c.viruses);
    EXPECT_EQ(board->RemoveGimmickCount(), c.gimmicks);
    EXPECT_EQ(board->RemoveHelpCount(), c.helpers);
    ASSERT_EQ(viewed->lastBroke.size(), 1u);
    // A block without a status is sent with an empty status list, not with an entry that says
    // NONE.
    EXPECT_EQ(viewed->lastBroke[0].statusinfolist_size(), c.status == proto::BLOCK_STATUS_NONE ? 0 : 1);
}

// Ice and dust differ. A virus under ice counts as a gimmick and not as a virus, while under dust
// it counts as both. A bonus box stays a helper under either, and dust adds a gimmick. A rock
// counts nowhere, even with ice on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakCounting,
    ::testing::Values(
        CountCase{"Pill", proto::BLOCK_TYPE_PILL_TWO, proto::BLOCK_STATUS_NONE, 1, 0, 0, 0},
        CountCase{"Virus", proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 0, 1, 0, 0},
        CountCase{"VirusUnderIce", proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_ICE, 0, 0, 1, 0},
        CountCase{"VirusUnderDust", proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_DUST, 0, 1, 1, 0},
        CountCase{"BonusBoxUnderIce", proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, proto::BLOCK_STATUS_ICE, 0, 0, 0, 1},
        CountCase{"BonusBoxUnderDust", proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX, proto::BLOCK_STATUS_DUST, 0, 0, 1, 1},
        CountCase{"Rock", proto::BLOCK_TYPE_GIMMICK_ROCK, proto::BLOCK_STATUS_ICE, 0, 0, 0, 0},
        CountCase{"Brick", proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_STATUS_NONE, 0, 0, 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PuxGameBoardTest, SkillPointsPerCellWithTheFourVirusBonusAndOnceMore) {
    // The 50 percent raise makes each of the four viruses worth 1.5 while the pill stays at 1.
    // With the bonus of 2 for four viruses, that is 6 + 1 + 2 = 9.
    skill.spPercentUp = 50;
    skill.spBonusValue = 2;
    std::vector<PuxUpdateBreak::Data> data;
    for (int i = 0; i < 4; ++i) data.push_back(Entry(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED));
    data.push_back(Entry(proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED));
    AddBreak(data);
    board->UpdatedResultList(0.0f);
    EXPECT_FLOAT_EQ(board->GainTotalSp(), 4 * 1.5f + 1 + 2);
    // The board's total and the first character's own points rise together.
    EXPECT_FLOAT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 9.0f);

    // From a skill, or with no cells: nothing.
    board->isSkillOn(true);
    // Both records go into one drain because the skill flag is cleared at its end. In a second
    // drain the entries would earn points again.
    AddBreak(data);
    AddBreak({});
    board->UpdatedResultList(0.0f);
    EXPECT_FLOAT_EQ(board->GainTotalSp(), 9.0f);
    EXPECT_FALSE(board->isSkillOn());  // cleared after the drain

    // Missions all clear in single play: nothing; versus: the bonus only.
    stage.missionAllClear = true;
    AddBreak(data);
    board->UpdatedResultList(0.0f);
    EXPECT_FLOAT_EQ(board->GainTotalSp(), 9.0f);
    // In versus the points per cell stay away but the bonus of 2 is still paid, so the total goes
    // from 9 to 11.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    AddBreak(data);
    board->UpdatedResultList(0.0f);
    EXPECT_FLOAT_EQ(board->GainTotalSp(), 11.0f);
}

TEST_F(PuxGameBoardTest, BreaksAreScoredAndFoldedOncePerDrain) {
    skill.bonusScorePercentUp = 10;
    (*master.mutable_drquillobasedata()->mutable_score()->mutable_comboscoremap())[1] = 2.0f;
    std::vector<PuxUpdateBreak::Data> data;
    // The ids 10 to 13 make these four separate cells.
    for (int i = 0; i < 4; ++i) data.push_back(Entry(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 10 + i));
    AddBreak(data);
    // Picks entry 1 of the combo score map, the factor 2 set above. The score is then 440 * 2 +
    // 440 = 1320.
    Result().comboCount = 1;
    board->UpdatedResultList(0.0f);
    // B = V = 440 under the factor of combo 1, the chain part 440 without.
    EXPECT_FLOAT_EQ(playInfo->User[0].score.Value(), 440 * 2.0f + 440);
    EXPECT_EQ(viewed->lastComboCount, 1);  // the combo count before this step's combos, + 1
    EXPECT_EQ(combo->GetComboCount(), 1);
    // The layout holds two viruses and four are broken, so the count goes to -2: it is not held at
    // zero.
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 2 - 4);

    // The same entries broken again in ClearBreak add nothing, and the score stays at 1320.
    playInfo->SetGameState(GameState::ClearBreak);
    AddBreak(data);
    board->UpdatedResultList(0.0f);
    EXPECT_FLOAT_EQ(playInfo->User[0].score.Value(), 1320.0f);
}

TEST_F(PuxGameBoardTest, TheSeventhComboStartsTheRainbowPillTaskForEightTenths) {
    Result().comboCount = 7;
    board->UpdatedResultList(0.0f);
    EXPECT_TRUE(board->IsRainbowPillPending());
    // The two waits land at 0.7 s and 0.9 s, one on each side of the 0.8 s, so that frame rounding
    // cannot decide the result.
    Seconds(0.7);
    EXPECT_TRUE(board->IsRainbowPillPending());
    Seconds(0.2);
    EXPECT_FALSE(board->IsRainbowPillPending());
}

TEST_F(PuxGameBoardTest, NoPillsLeftOnAPillLimitedStageFeedsNoCombo) {
    auto b = StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."});
    b.Rule().playType = 2;
    // Play type 2 limits the pills. With none left, the three combos of this step must not reach
    // the combo counter.
    b.Rule().pillMoveLimitCount = 0;
    Ready(b.Build());
    Result().comboCount = 3;
    board->UpdatedResultList(0.0f);
    EXPECT_EQ(combo->GetComboCount(), 0);
}

TEST_F(PuxGameBoardTest, AnEntryWithoutAViewIsSkippedAndReportedOnceAndTheDrainCompletes) {
    viewed->withViews = false;
    AddBreak({Entry(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 41),
              Entry(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, proto::BLOCK_STATUS_NONE, 42)});
    // Set on the result itself, so the end is sent by the same drain that meets the missing views.
    Result().gameEndType = proto::GAME_END_TYPE_CLEAR;
    board->UpdatedResultList(0.0f);
    EXPECT_EQ(board->SkippedPieceCount(), 2);
    int warnings = 0;
    // Each log entry with the text adds one. Two entries were skipped, but the missing views are
    // reported just once.
    for (const auto& e : engine::Debug::Entries()) warnings += e.text.find("no piece view") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 2);  // nothing really broke
    // The two counts part here: the rules' broken viruses are counted with or without a view,
    // while the number on display falls just for pieces that really broke.
    EXPECT_EQ(board->RemoveVirusCount()[proto::COLOR_TYPE_RED], 2);
    EXPECT_TRUE(Result().resultList.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);  // the end went out all the same
    EXPECT_EQ(SentEnds().size(), 1u);
}

TEST_F(PuxGameBoardTest, PillOverAfterHalfASecondOfFrameTimeWithNothingBusy) {
    board->lastMovingCheck = true;
    // A piece waiting in the launcher counts as busy and holds the end off, although 40 frames at
    // 60 a second, about 0.67 s, are longer than the window.
    auto* waiting = engine::Engine::Instance().CreateObject("LauncherPill")->AddComponent<PuxGameBaseObj>();
    board->SpawnBlockObj(waiting);
    engine::Engine::Instance().RunFrames(40, 1.0 / 60.0);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    board->SpawnBlockObj(nullptr);
    // The busy look reset the window; a new 0.5 s has to pass.
    engine::Engine::Instance().RunFrames(10, 1.0 / 60.0);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    engine::Engine::Instance().RunFrames(30, 1.0 / 60.0);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Finish);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_PILLOVER);
    ASSERT_FALSE(stage.resultPanel.empty());
    EXPECT_TRUE(stage.resultPanel.back());
}

TEST_F(PuxGameBoardTest, PillOverIsHeldOffByClearMissions) {
    stage.missionAllClear = true;
    board->lastMovingCheck = true;
    // One second, twice the window, with nothing busy. Just the cleared missions keep the game in
    // Play, and the warning is hidden meanwhile.
    engine::Engine::Instance().RunFrames(60, 1.0 / 60.0);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_GT(stage.warningHides, 0);
}

TEST_F(PuxGameBoardTest, StageItemsAreAppliedWithTheMasterValues) {
    // Rows as the master data holds them: keyed by item code, the strength
    // as the seconds or pills the item adds.
    auto& rows = *master.mutable_inreadygameitembasedata();
    rows[proto::ITEM_CODE_TIMEPLUS].set_itemid(proto::ITEM_CODE_TIMEPLUS);
    rows[proto::ITEM_CODE_TIMEPLUS].set_itemvalue(10);
    rows[proto::ITEM_CODE_MOVECOUNT].set_itemid(proto::ITEM_CODE_MOVECOUNT);
    rows[proto::ITEM_CODE_MOVECOUNT].set_itemvalue(3);
    // Two sources act on the pill limit at once: the chosen item takes 3 and the bonus after a
    // fail takes 2, so 20 becomes 15. The time item takes 10 s from 60 s, and gameTime holds
    // milliseconds.
    playInfo->inGameApplyItem = {proto::ITEM_CODE_TIMEPLUS, proto::ITEM_CODE_MOVECOUNT};
    playInfo->failBonusItem.set_itemid(proto::ITEM_CODE_MOVECOUNT);
    playInfo->failBonusItem.set_appliedvalue(2.9f);  // truncated to 2
    auto b = StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."});
    b.Rule().playType = 1;
    b.Rule().gameTimeLimit = 60;
    b.Rule().pillMoveLimitCount = 20;
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    // Taken away from the server's limits, which count them; the play panel
    // counts them back in during the start directing.
    EXPECT_EQ(playInfo->gameTime, 60000 - 10000);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 20 - 2 - 3);
    ASSERT_EQ(playInfo->fixedPills.size(), 1u);

    // Applying an item directly takes its value away once more, from 50000 to 40000. The boomerang
    // below belongs to neither limit and changes nothing.
    board->ApplyItemValue(proto::ITEM_CODE_TIMEPLUS, 10);
    EXPECT_EQ(playInfo->gameTime, 40000);
    board->ApplyItemValue(proto::ITEM_CODE_BOOMERANG, 10);
    EXPECT_EQ(playInfo->gameTime, 40000);
    // The lowest 32-bit value, written as a difference because 2147483648 does not fit in an int.
    // Taking it away from 15 would give 2147483663, past the range, so the limit stops at
    // 2147483647.
    board->ApplyItemValue(proto::ITEM_CODE_MOVECOUNT, -2147483647 - 1);  // held at the range
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 2147483647);
}

// The development server's sample master data: an item's value is the
// time or pills it adds (as the stage-ready text says), the server's map
// counts it in its limit, and the board starts from the limit without it.
TEST_F(PuxGameBoardTest, TheSampleItemRowsAreTakenFromTheServersLimitsThatCountThem) {
    const char* root = TAVOR_SOURCE_DIR;
    ASSERT_NE(root, nullptr);
    auto sample = LoadDevMasterData(std::filesystem::path(root) / "resources" / "devserver" / "master");
    ASSERT_TRUE(sample) << sample.Error().Describe();
    // Kept in a named object because rows below refers into it.
    const proto::MasterDataRes items = sample->Part(proto::ITEM_DATA);
    const auto& rows = items.inreadygameitembasedata();
    ASSERT_TRUE(rows.contains(proto::ITEM_CODE_TIMEPLUS));
    ASSERT_TRUE(rows.contains(proto::ITEM_CODE_MOVECOUNT));
    // Read from the sample instead of written down here, so the test still holds when the sample
    // values are changed.
    const std::int32_t seconds = rows.at(proto::ITEM_CODE_TIMEPLUS).itemvalue();
    const std::int32_t pills = rows.at(proto::ITEM_CODE_MOVECOUNT).itemvalue();
    EXPECT_GT(seconds, 0);
    EXPECT_GT(pills, 0);
    *master.mutable_inreadygameitembasedata() = rows;

    playInfo->inGameApplyItem = {proto::ITEM_CODE_TIMEPLUS};
    auto timed = StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."});
    timed.Rule().playType = 1;
    // The map's limit includes the item's seconds, as the server would send it. Taking them away
    // has to leave exactly 60 s.
    timed.Rule().gameTimeLimit = 60 + seconds;
    Ready(timed.Build());
    EXPECT_EQ(playInfo->gameTime, 60000);

    // Replaces the item list, so the time item plays no part in the second game, which is limited
    // by pills.
    playInfo->inGameApplyItem = {proto::ITEM_CODE_MOVECOUNT};
    auto limited = StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."});
    limited.Rule().playType = 2;
    limited.Rule().pillMoveLimitCount = 20 + pills;
    Ready(limited.Build());
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 20);
}

TEST_F(PuxGameBoardTest, ASecondGameResetsThePerGameCounters) {
    // The counters are first brought to values other than zero, so that the new game has something
    // to reset.
    AddBreak({Entry(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, proto::COLOR_TYPE_NONE)});
    board->UpdatedResultList(0.0f);
    EXPECT_EQ(board->GainBrickCoin(), 1);
    // With an argument this sets the count, and without one it reads it.
    board->UsePillCount(4);
    playInfo->mainSkillActiveCount = 3;
    playInfo->usedItemCounts[proto::ITEM_CODE_BOOMERANG] = 2;
    Ready(StageMapBuilder(3, 5).Type(proto::GAME_MAP_TYPE_STAGE, 2).Rows({"...", "...", "...", "R.B", "..."}).Build());
    EXPECT_EQ(board->GainBrickCoin(), 0);
    EXPECT_EQ(board->UsePillCount(), 0);
    EXPECT_EQ(board->GainTotalSp(), 0.0f);
    EXPECT_EQ(playInfo->mainSkillActiveCount, 0);
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_BOOMERANG], 0);
    EXPECT_EQ(playInfo->continueLimitCount, 2);
    // Counted afresh from the new layout's two viruses, not carried over from the game before.
    EXPECT_EQ(playInfo->User[0].displayVirusCount.Value(), 2);
    EXPECT_EQ(playInfo->User[0].totalVirusCount.Value(), 2);
    EXPECT_EQ(board->PlayTime(), 0.0f);
}

TEST_F(PuxGameBoardTest, ANewGameDropsThePendingRainbowPillAndThePreview) {
    Result().comboCount = 7;
    board->UpdatedResultList(0.0f);
    ASSERT_TRUE(board->IsRainbowPillPending());
    Ready(StageMapBuilder(3, 5).Rows({"...", "...", "...", "R.B", "..."}).Build());
    EXPECT_FALSE(board->IsRainbowPillPending());
    // Longer than the 0.8 s the task takes, so a task that had survived the new game would have
    // shown its effect by now.
    Seconds(1.0);
    EXPECT_FALSE(board->HoldBlock());
}

TEST_F(PuxGameBoardTest, FinishLineForPillsAndVirusesInTheEntryRowsOnly) {
    Ready(StageMapBuilder(3, 5).Rows({"...", "...", "...", "...", "#.."}).Build());
    // Compared with a filled optional, so the check passes just when the stage was told false, not
    // when it was told nothing. The "#" at y 0 does not bring up the line, but the piece added at
    // y 1 does.
    EXPECT_EQ(stage.finishLine, std::optional<bool>(false));
    Ready(StageMapBuilder(3, 5).Rows({"...", "...", "...", ".r.", "#.."}).Build());
    EXPECT_EQ(stage.finishLine, std::optional<bool>(true));
}

TEST_F(PuxGameBoardTest, PlayTimeCountsFrameTimeUntilTheEnd) {
    Seconds(1.0);
    // The time is a float summed over frames, hence the tolerance. The second after the end adds
    // nothing to it.
    EXPECT_NEAR(board->PlayTime(), 1.0f, 1e-3f);
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP);
    Seconds(1.0);
    EXPECT_NEAR(board->PlayTime(), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace tavor::test
