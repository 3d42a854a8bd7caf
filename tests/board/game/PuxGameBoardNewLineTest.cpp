// Server new lines on the board, the touch surface's play-state rules and
// the in-game field's small functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "board/game/PlayFieldFixture.h"
#include "board/field/PuxGameField.h"

namespace tavor::testing {
namespace {

using engine::PointerPhase;
using MOVE = PuxGameBlockState::MOVE_TYPE;

// `rows` rows of `width` entries, the first `walls` of them walls.
proto::GameNewLineSig NewLines(int width, int rows, int walls) {
    proto::GameNewLineSig msg;
    // Entries run row by row, so walls fill the first row before the second begins. With width 8,
    // three walls leave the first row incomplete, and 16 fill two rows.
    for (int i = 0; i < width * rows; ++i) {
        proto::BlockInfo* b = msg.add_newlines();
        b->set_blocktype(i < walls ? proto::BLOCK_TYPE_GIMMICK_WALL : proto::BLOCK_TYPE_NONE);
        // Walls get distinct ids from 5000 up, while empty entries carry 0, as there is no block
        // to name.
        b->set_uid(i < walls ? 5000 + i : 0);
    }
    return msg;
}

// Works on a board without walls of its own, so what stands in it comes from the launcher or from
// the new lines. Tests either hold the launcher pill under the finger or leave it waiting while a
// message arrives.
class NewLineTest : public PlayFieldTest {
protected:
    void ReadyOpen(int width = 6) {
        test::StageMapBuilder b(width, 8);
        b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
        b.Rule().pillMoveLineTime = 0.5f;
        Ready(b.Build());
    }
    // Drags the launcher pill up to the finger and keeps holding it there.
    PuxGameBaseObj* HoldAt(engine::Vector2 finger) {
        PuxGameBaseObj* pill = WaitForSpawn();
        // Returns null when no pill came, so callers assert on the result before they use it.
        if (!pill) return nullptr;
        // The 50 pixels of the second step exceed the 35 at which a launcher pill starts its drag.
        // There is no Up step: the pill stays held until the test sends one or the play state
        // changes.
        Play({{PointerPhase::Down, kLauncher.x, kLauncher.y, 0.0},
              {PointerPhase::Drag, kLauncher.x, kLauncher.y + 50.0f, 0.04},
              {PointerPhase::Drag, finger.x, finger.y, 0.08}});
        return pill;
    }
};

TEST_F(NewLineTest, APillDraggedWhenALineArrivesMovesDownWithTheBoardAndStaysUnderTheFinger) {
    ReadyOpen();
    PuxGameBaseObj* pill = HoldAt(Cell(2.5f, 4.0f));
    ASSERT_NE(pill, nullptr);
    const BlockPtr block = pill->Block();
    ASSERT_EQ(block->position, Point(2500, 4000));
    ASSERT_EQ(area->GetDragObj(), pill);
    // Remembered before the message, because the stored finger point is itself changed by the new
    // line.
    const float fingerY = area->GetDragPos().y;
    // One empty line is enough: the board shifts by a row no matter whether the line brings
    // blocks, so the pill goes from 4000 to 3000.
    board->OnGameNewLineSig(NewLines(6, 1, 0));
    EXPECT_EQ(block->position, Point(2500, 3000));
    // The stored finger point is lowered by one cell's world height.
    EXPECT_FLOAT_EQ(area->GetDragPos().y, fingerY - 70.0f);
    // The finger does not move: the per-step follow keeps the pill in row 3.
    Frames(20);
    EXPECT_EQ(block->position, Point(2500, 3000));
    EXPECT_EQ(block->blockState.MoveType(), MOVE::DRAG);
}

TEST_F(NewLineTest, APillInFlightIsMovedNoLowerThanRowZeroAndAWaitingPillBecomesDragged) {
    ReadyOpen();
    PuxGameBaseObj* pill = HoldAt(Cell(2.5f, 0.4f));
    ASSERT_NE(pill, nullptr);
    const BlockPtr block = pill->Block();
    // Position and state are set by hand to get a waiting pill less than one row above the bottom.
    // One row down would be 400 - 1000 = -600, which must be cut to 0 and not leave the board.
    block->position = Point(2500, 400);
    block->blockState.MoveType(MOVE::PASS_WAIT);
    board->OnGameNewLineSig(NewLines(6, 1, 0));
    EXPECT_EQ(block->position, Point(2500, 0));
    EXPECT_EQ(block->blockState.MoveType(), MOVE::DRAG);
}

// Expected counts for a message eight cells wide. Only complete rows of walls count as wall rows,
// so three walls give 0 and sixteen give 16 / 8 = 2, while the lines themselves are counted
// whatever they hold.
struct CounterCase {
    const char* name;
    int rows;
    int walls;
    int wallRows;
    friend void PrintTo(const CounterCase& row, std::ostream* os) { *os << row.name; }
};

class NewLineCounterTest : public NewLineTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(NewLineCounterTest, WallRowsAndRowsAreCountedForTheSkills) {
    const CounterCase& c = GetParam();
    ReadyOpen(8);
    board->OnGameNewLineSig(NewLines(8, c.rows, c.walls));
    EXPECT_EQ(counters.RegenLineGimmickWall, c.wallRows);
    EXPECT_EQ(counters.MultiRegenLine, c.rows);
    // Empty entries make no block.
    int made = 0;
    // The comparison is evaluated before the addition, so each non-null entry adds one.
    for (const BlockPtr& b : board->RegenBlock()) made += b != nullptr;
    EXPECT_EQ(made, c.walls);
    // Empty entries stay in the list as null pointers and keep their place, so its size is that of
    // the whole message, 16 here, while only the walls count as made.
    EXPECT_EQ(board->RegenBlock().size(), static_cast<std::size_t>(8 * c.rows));
}

INSTANTIATE_TEST_SUITE_P(Cases, NewLineCounterTest,
                         ::testing::Values(CounterCase{"ThreeWalls", 2, 3, 0}, CounterCase{"SixteenWalls", 2, 16, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewLineTest, TheWallsOfANewLineEnterTheBoard) {
    ReadyOpen();
    board->OnGameNewLineSig(NewLines(6, 1, 6));
    // The line does not have to be in place when the message call returns; 100 frames give it 2 s
    // to enter from above into row 7, the top one.
    Frames(100);
    int walls = 0;
    for (int x = 0; x < 6; ++x) {
        const BlockPtr& b = At(x, 7);
        // The pointer is tested first, since an empty cell holds no block whose type could be
        // asked.
        walls += b && b->Type() == proto::BLOCK_TYPE_GIMMICK_WALL;
    }
    EXPECT_EQ(walls, 6);
}

// ---- The touch surface and the play state ------------------------------------------------

TEST_F(NewLineTest, PausingDuringADragEndsItWhereThePieceIs) {
    ReadyOpen();
    PuxGameBaseObj* pill = HoldAt(Cell(2.5f, 3.0f));
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->IsDrag());
    // No frame is run after the change of state: the drag has to end within SetGameState itself.
    // The pill keeps its position in row 3 and is remembered as the last dragged piece.
    playInfo->SetGameState(GameState::Pause);
    EXPECT_FALSE(pill->IsDrag());
    EXPECT_EQ(area->GetDragObj(), nullptr);
    EXPECT_EQ(area->GetLastDragObj(), pill);
    EXPECT_EQ(pill->Block()->position, Point(2500, 3000));
}

TEST_F(NewLineTest, WhileAnItemIsActivePointerDownStartsNoDrag) {
    ReadyOpen();
    ASSERT_NE(WaitForSpawn(), nullptr);
    playInfo->SetGameState(GameState::ActiveItem);
    // The drag goes 250 pixels up, far past the distance that starts one in normal play, so it is
    // the state alone that keeps the pill in the launcher.
    Play({{PointerPhase::Down, kLauncher.x, kLauncher.y, 0.0}, {PointerPhase::Drag, kLauncher.x, 400.0f, 0.04}});
    EXPECT_EQ(area->GetDragObj(), nullptr);
    EXPECT_FALSE(board->SpawnBlockObj()->IsDrag());
}

TEST_F(NewLineTest, TheBoardMaskIsOnOnlyForStagesThatRegenerateViruses) {
    auto* mask = engine().CreateObject("Mask", &area->transform());
    // The mask has to be attached before the stage is made ready, because that step switches it on
    // or off. Making a second stage ready on the same surface shows that the choice is renewed.
    area->maskTransform = engine::Ref<engine::Transform>(&mask->transform());
    ReadyOpen();
    EXPECT_FALSE(mask->activeSelf());
    test::StageMapBuilder b(6, 8);
    b.Map().regenVirusCount = 3;
    Ready(b.Build());
    EXPECT_TRUE(mask->activeSelf());
}

// ---- The field ---------------------------------------------------------------------------

class FieldTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        field = engine().CreateObject("Field")->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
    }
    void Stage(proto::GameMapType type, std::int32_t playType, std::vector<std::int32_t> goals = {}) {
        // A fresh map replaces the old one on every call, so nothing carries over from an earlier
        // stage; goals left out mean an empty list.
        auto map = std::make_shared<MapInfo>();
        map->mapType = type;
        map->rule.playType = playType;
        map->rule.goalScore = std::move(goals);
        playInfo->PuxMapData = map;
    }
    PuxGameField* field = nullptr;
};

// One finished play and the result expected for it. The score and the event round matter only in
// some of the cleared cases; plays ended in another way are judged by their end type.
struct ResultCase {
    const char* name;
    proto::GameMapType mapType;
    proto::GameEndType endType;
    std::int32_t totalScore;
    bool roundOne;
    SinglePlayResult result;
    friend void PrintTo(const ResultCase& row, std::ostream* os) { *os << row.name; }
};

class PlayResultTest : public FieldTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PlayResultTest, TheAnalyticsResultOfAPlay) {
    const ResultCase& c = GetParam();
    Stage(c.mapType, 2, {100, 200, 300});
    // The callback refers to the parameter instead of copying it, which holds because the
    // parameter lives for the whole test.
    field->SetEventRoundOne([&c] { return c.roundOne; });
    playInfo->gameEndType.SetValue(c.endType);
    playInfo->User[0].totalScore.SetValue(c.totalScore);
    EXPECT_EQ(field->GetPlayResult(), c.result);
}

// The goals are 100, 200 and 300, and reaching one exactly counts: 100 gives one star, 250 two,
// 300 three, and 50 a plain clear. A bonus stage gives a plain clear even at 300, and so does the
// first round of an event at 250, which earns two stars in later rounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayResultTest,
    ::testing::Values(
        ResultCase{"TwoGoals", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_CLEAR, 250, false, SinglePlayResult::STAR2},
        ResultCase{"OneGoal", proto::GAME_MAP_TYPE_HIDDEN_STAGE, proto::GAME_END_TYPE_CLEAR, 100, false,
                   SinglePlayResult::STAR1},
        ResultCase{"NoGoal", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_CLEAR, 50, false, SinglePlayResult::CLEAR},
        ResultCase{"AllGoals", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_CLEAR, 300, false,
                   SinglePlayResult::STAR3},
        ResultCase{"EventRoundOne", proto::GAME_MAP_TYPE_EVENT_STAGE, proto::GAME_END_TYPE_CLEAR, 250, true,
                   SinglePlayResult::CLEAR},
        ResultCase{"EventLater", proto::GAME_MAP_TYPE_EVENT_STAGE, proto::GAME_END_TYPE_CLEAR, 250, false,
                   SinglePlayResult::STAR2},
        ResultCase{"Bonus", proto::GAME_MAP_TYPE_BONUS_STAGE, proto::GAME_END_TYPE_CLEAR, 300, false,
                   SinglePlayResult::CLEAR},
        ResultCase{"TimeOver", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_TIMEOVER, 0, false,
                   SinglePlayResult::TIME_OVER},
        ResultCase{"PillOver", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_PILLOVER, 0, false,
                   SinglePlayResult::CAPSULE_LACK},
        ResultCase{"Fail", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_FAIL, 0, false, SinglePlayResult::SPACE_LACK},
        ResultCase{"GiveUp", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_GIVEUP, 0, false, SinglePlayResult::GIVE_UP},
        ResultCase{"Draw", proto::GAME_MAP_TYPE_STAGE, proto::GAME_END_TYPE_DRAW, 0, false, SinglePlayResult::CLEAR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, TheInGameMusicFollowsTheStage) {
    // Turns a sound enum value into the string form that IngameBGMKey returns, so the expectations
    // can name the enum.
    const auto key = [](auto k) { return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(k); };
    Stage(proto::GAME_MAP_TYPE_STAGE, 2);
    EXPECT_EQ(field->IngameBGMKey(false), key(SOUND_GAME_PUXS::Game_BGM_Pill));
    EXPECT_EQ(field->IngameBGMKey(true), "");
    Stage(proto::GAME_MAP_TYPE_STAGE, 1);
    EXPECT_EQ(field->IngameBGMKey(false), key(SOUND_GAME_PUXS::Game_BGM_Time));
    // Play type 2 chose the pill music on a normal stage above; on an event stage the map type
    // wins, and the time music plays. A bonus stage has its own piece.
    Stage(proto::GAME_MAP_TYPE_EVENT_STAGE, 2);
    EXPECT_EQ(field->IngameBGMKey(false), key(SOUND_GAME_PUXS::Game_BGM_Time));
    Stage(proto::GAME_MAP_TYPE_BONUS_STAGE, 1);
    EXPECT_EQ(field->IngameBGMKey(false), key(SOUND_EVENT_STAGE::Event_Stage_BonusIngameBGM));
    // The bonus stage is still set, so the different answer that follows comes from the game state
    // alone.
    playInfo->SetGameState(GameState::MissionCheck);
    EXPECT_EQ(field->IngameBGMKey(false), "");
}

TEST_F(FieldTest, TheCoinTotalAndTheStartOfTheField) {
    proto::GameResult result;
    result.set_usergainedmoneybonusbrick(3);
    result.set_usergainedmoneyfirstbonus(40);
    result.set_userskillrewardcoin(500);
    // The three parts are added: 3 + 40 + 500 = 543.
    EXPECT_EQ(PuxGameField::GetClearGainTotalMoney(result), 543);
    // With the largest 32-bit value as one part, the sum no longer fits in 32 bits. It has to stop
    // at that maximum and not wrap round to a negative amount.
    result.set_usergainedmoneyfirstbonus(2147483647);
    EXPECT_EQ(PuxGameField::GetClearGainTotalMoney(result), 2147483647);

    // Values other than zero are put in first, so the checks after OnStartField show a real reset
    // and not just untouched defaults.
    playInfo->User[0].score.SetValue(10.0f);
    playInfo->User[0].totalScore.SetValue(20);
    playInfo->User[0].characterInfo[0].sp.SetValue(5.0f);
    playInfo->SetGameTime(9000);
    field->OnStartField();
    EXPECT_EQ(playInfo->User[0].score.Value(), 0.0f);
    EXPECT_EQ(playInfo->User[0].totalScore.Value(), 0);
    EXPECT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 0.0f);
    EXPECT_EQ(playInfo->gameTime, 0);
}

// The assistants' door: after the rules have taken new lines, the board
// tells it how many wall rows stand at its top; a message without whole
// lines reaches it not at all.
class RecordingAssistants final : public PuxBoardAssistants {
public:
    bool ActiveEndCheckPillAdd() override { return endAnswer; }
    void OnNewLinesTaken(std::int32_t wallRows) override { taken.push_back(wallRows); }
    bool endAnswer = false;
    std::vector<std::int32_t> taken;
};

TEST_F(NewLineTest, TheAssistantsDoorHearsTheLinesTakenAndReadsTheSkillValues) {
    RecordingAssistants assistants;
    PuxBoardSkillValues values;
    values.pillSpeedDown_Skill = 0.5f;
    values.bonusRegenCountValue = 4;
    // Starts from the fixture's usual services and replaces just two entries, so the rest of the
    // board works as in the other tests. They are handed over before the stage is made ready.
    PuxGameBoardServices s = BoardServices();
    s.skill = &values;
    s.assistants = &assistants;
    board->SetServices(s);
    ReadyOpen();
    board->OnGameNewLineSig(NewLines(6, 2, 0));  // two empty lines, no wall
    board->OnGameNewLineSig(NewLines(6, 1, 6));  // a wall row
    board->OnGameNewLineSig(NewLines(6, 1, 6));  // and another over it
    board->OnGameNewLineSig(NewLines(6, 0, 0));
    // The numbers are rows standing at the top, not rows in the message: the third message brings
    // one wall row but reports 2, as it joins the row already there. The fourth message has no
    // lines and adds no entry.
    EXPECT_EQ(assistants.taken, (std::vector<std::int32_t>{0, 1, 2}));
    // The rules read the falling and regeneration values through the board.
    EXPECT_FLOAT_EQ(board->gameLogic.Services().PillSpeedDownSkill(), 0.5f);
    EXPECT_EQ(board->gameLogic.Services().BonusRegenCountValue(), 4);
    // The same call now has to return the door's answer, which shows that the board passes the
    // question on.
    assistants.endAnswer = true;
    EXPECT_TRUE(board->ActiveEndCheckPillAdd());
}

}  // namespace
}  // namespace tavor::testing
