// The launcher side of the board: spawn and preview, launch, forced launch,
// and gestures injected through the engine's pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/EffectTypes.h"
#include "board/game/PlayFieldFixture.h"
#include "board/field/PuxGameField.h"
#include "board/field/PuxGestureScript.h"

namespace tavor::testing {
namespace {

using engine::PointerPhase;
using MOVE = PuxGameBlockState::MOVE_TYPE;

// Walls in row 5 over columns 2 and 3: a pill sent up those columns stops
// below them.
test::StageMapBuilder WalledBoard() {
    // Rows are listed from the top down: with eight strings the third one, "..##..", is row 7 - 2
    // = 5, and the last one is row 0, next to the launcher.
    test::StageMapBuilder b(6, 8);
    b.Rows({"......", "......", "..##..", "......", "......", "......", "......", "......"});
    // The launcher takes the fixed pills in this order: red/blue first, then yellow/green, which
    // meanwhile shows in the preview. Tests below rely on both, for instance on blue as the first
    // pill's second colour and yellow as the first colour of the second.
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.FixedPill(proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN);
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_YELLOW);
    // Twenty pills are left at the start, so after n launches the tests expect 20 - n.
    b.Rule().pillMoveLimitCount = 20;
    // Half a second a row makes a 0.02 s step worth 0.02 / 0.5 = 0.04 of a cell, which is 40 board
    // units. Changing it breaks the StepAdvance numbers and the frame counts the landing tests
    // wait for.
    b.Rule().pillMoveLineTime = 0.5f;
    return b;
}

// Adds a PuxGameField to the play-field fixture, since the launcher's OnGameReady takes one. The
// field is a component made through the engine, so the fixture keeps only a plain pointer to it.
class LaunchTest : public PlayFieldTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the engine, playInfo and board used below come
        // from it.
        PlayFieldTest::SetUp();
        field = engine().CreateObject("Field")->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
    }
    // Makes the walled stage ready first and then tells the launcher. Tests that need another map
    // call Ready themselves and add OnGameReady only where the launcher's own step matters, as
    // with the gauge and the flagged forced launch.
    void ReadyWalled() {
        Ready(WalledBoard().Build());
        launcher->OnGameReady(*field);
    }
    // Searches the whole list of recorded requests, so a test that asks about one particular
    // launch must clear sound.requests just before it.
    bool Played(SOUND_GAME_PUX key) const {
        for (const auto& r : sound.requests)
            if (r.key == key) return true;
        return false;
    }
    // Press on the launcher, drag straight to the finger's target and let go.
    std::vector<GestureStep> DragFromLauncher(engine::Vector2 to, double t0) {
        // The first drag step goes 50 pixels straight up. That is more than the 35 pixels (500
        // board units) at which a launcher pill starts its drag, so the pill already follows the
        // finger when the later steps move it sideways to the target column.
        return {{PointerPhase::Down, kLauncher.x, kLauncher.y, t0},
                {PointerPhase::Drag, kLauncher.x, kLauncher.y + 50.0f, t0 + 0.04},
                {PointerPhase::Drag, to.x, 300.0f, t0 + 0.08},
                {PointerPhase::Drag, to.x, to.y, t0 + 0.12},
                {PointerPhase::Up, to.x, to.y, t0 + 0.16}};
    }

    PuxGameField* field = nullptr;
};

// ---- Gestures -------------------------------------------------------------------------

struct LandCase {
    const char* name;
    // A gesture script in the play tool's format.
    const char* script;
    // Whether the pill is upright after the gesture. It also decides the shape of the expected
    // cells: two columns in one row for a flat pill, one column in two rows for a standing one.
    bool standing;
    // The cells the pill must end in.
    int column1, row1, column2, row2;
    friend void PrintTo(const LandCase& row, std::ostream* os) { *os << row.name; }
};

class GestureLandingTest : public LaunchTest, public ::testing::WithParamInterface<LandCase> {};

TEST_P(GestureLandingTest, AScriptedGestureLandsThePillBelowTheWallsInTheColumnsOfTheFinger) {
    const LandCase& c = GetParam();
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // The block is kept apart from its view object, because the checks after the landing compare
    // the board's cells with this very block.
    const BlockPtr block = pill->Block();
    // The string_view picks the overload of Play that takes script text, the same format
    // ParsePuxGestureScript is tested on below.
    Play(std::string_view(c.script));
    EXPECT_EQ(block->IsUprightPill(), c.standing);
    EXPECT_EQ(board->LastSpawnedBlockObj(), pill);
    // At 0.02 s a frame this is 3 s, time for the pill to finish its way and come to rest under
    // the walls.
    Frames(150);
    EXPECT_EQ(block->blockState.MoveType(), MOVE::STOP);
    // Both cells must hold the same block: a two-cell pill is one block entered in two places, not
    // two blocks.
    EXPECT_EQ(At(c.column1, c.row1), block);
    EXPECT_EQ(At(c.column2, c.row2), block);
    const auto sent = SentPills();
    // Exactly one signal: the press, the drag steps and the release together count as a single
    // launch, and so take one pill off the limit of 20.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pillcount(), 1);
    EXPECT_EQ(sent[0].blockinfo().colortype1(), proto::COLOR_TYPE_RED);
    EXPECT_EQ(sent[0].blockinfo().colortype2(), proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 19);
}

// The launcher is at (500, 150); row 4.9 of columns 2 and 3 at y 598, their
// centre at x 500, column 3 alone at x 535.
INSTANTIATE_TEST_SUITE_P(
    Cases, GestureLandingTest,
    ::testing::Values(LandCase{"Flat",
                               "0.00 down 500 150\n0.04 drag 500 200\n0.08 drag 500 300\n"
                               "0.12 drag 500 598\n0.16 up 500 598\n",
                               false, 2, 4, 3, 4},
                      LandCase{"Standing",
                               "# a quick tap turns the pill upright\n0.00 down 500 150\n0.06 up 500 150\n"
                               "0.20 down 500 150\n0.24 drag 500 200\n0.28 drag 535 300\n"
                               "0.32 drag 535 598\n0.36 up 535 598\n",
                               true, 3, 4, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A faulty script with the field name the error must carry and a piece of text its message must
// contain. Line numbers start at 1 and include blank and comment lines: in the "Time" case the bad
// word stands on the third line, after an empty line and a comment.
struct ScriptErrorCase {
    const char* name;
    const char* script;
    const char* field;
    const char* line;
    friend void PrintTo(const ScriptErrorCase& row, std::ostream* os) { *os << row.name; }
};

class GestureScriptErrorTest : public ::testing::TestWithParam<ScriptErrorCase> {};

TEST_P(GestureScriptErrorTest, BadTextNamesTheLineAndTheField) {
    const auto parsed = ParsePuxGestureScript(GetParam().script);
    // The later checks read the error, which exists only when parsing failed, so the test has to
    // stop here if the script was accepted.
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error().field, GetParam().field);
    EXPECT_NE(parsed.Error().text.find(GetParam().line), std::string::npos) << parsed.Error().text;
}

// Besides unknown words, the parser refuses values that read as numbers: a time earlier than the
// step before (0.1 after 0.2), a coordinate that is nan, and one as large as 1e9. A line with too
// few values is reported under the field "line", since no single field is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, GestureScriptErrorTest,
    ::testing::Values(ScriptErrorCase{"Phase", "0 down 1 2\n0.1 lift 1 2\n", "PHASE", "line 2:"},
                      ScriptErrorCase{"Time", "\n# comment\nsoon down 1 2\n", "TIME", "line 3:"},
                      ScriptErrorCase{"Backwards", "0.2 down 1 2\n0.1 up 1 2\n", "TIME", "line 2:"},
                      ScriptErrorCase{"X", "0 down nan 2\n", "X", "line 1:"},
                      ScriptErrorCase{"Y", "0 down 1 1e9\n", "Y", "line 1:"},
                      ScriptErrorCase{"Count", "0 down 1\n", "line", "line 1:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GestureScriptTest, CommentsAndBlankLinesAreSkipped) {
    const auto parsed = ParsePuxGestureScript("# start\n\n0.5 down 10 20 # press\n1 up 10.5 20\n");
    // The streamed Error() is evaluated only when the assertion fails, so it is not touched on a
    // successful parse.
    ASSERT_TRUE(parsed) << parsed.Error().Describe();
    ASSERT_EQ(parsed->size(), 2u);
    // A comment may also follow a step on its own line, as after "10 20" here. It must leave the
    // four values before it unchanged.
    EXPECT_EQ((*parsed)[0], (PuxGestureStep{PointerPhase::Down, 10.0f, 20.0f, 0.5}));
    EXPECT_EQ((*parsed)[1], (PuxGestureStep{PointerPhase::Up, 10.5f, 20.0f, 1.0}));
}

// Cases on both sides of the two limits of a tap. Moving 19 pixels passes and 20 does not; holding
// 0.28 s passes and 0.30 s does not. Both limits are therefore exclusive, and a case varies one of
// them while the other stays well inside.
struct TapCase {
    const char* name;
    float movePixels;
    double holdSeconds;
    bool tap;
    friend void PrintTo(const TapCase& row, std::ostream* os) { *os << row.name; }
};

class TapTest : public LaunchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ATapIsShortAndClose) {
    const TapCase& c = GetParam();
    ReadyWalled();
    ASSERT_NE(WaitForSpawn(), nullptr);
    const float x = kLauncher.x + c.movePixels;
    // The finger makes its whole sideways move halfway through the hold and is released at the
    // same spot, so distance and time can be set independently.
    Play({{PointerPhase::Down, kLauncher.x, kLauncher.y, 0.0},
          {PointerPhase::Drag, x, kLauncher.y, c.holdSeconds / 2.0},
          {PointerPhase::Up, x, kLauncher.y, c.holdSeconds}});
    EXPECT_EQ(area->GetClickObj() != nullptr, c.tap);
    // Either way the launcher pill was let go: no piece stays dragged.
    EXPECT_EQ(area->GetDragObj(), nullptr);
    // The pill is still the launcher's: a sideways move of at most 20 pixels stays below the 35
    // needed to start a drag, so nothing was launched and the last touched piece equals the
    // waiting one.
    EXPECT_EQ(area->GetLastDragObj(), board->SpawnBlockObj());
}

INSTANTIATE_TEST_SUITE_P(Cases, TapTest,
                         ::testing::Values(TapCase{"Moved19Quick", 19.0f, 0.24, true},
                                           TapCase{"Moved20", 20.0f, 0.24, false},
                                           TapCase{"Held0_3", 0.0f, 0.30, false},
                                           TapCase{"Held0_28", 0.0f, 0.28, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ThresholdCase {
    const char* name;
    float movePixels;
    bool dragging;
    friend void PrintTo(const ThresholdCase& row, std::ostream* os) { *os << row.name; }
};

class LauncherThresholdTest : public LaunchTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(LauncherThresholdTest, TheLauncherPillStartsItsDragAt500Units) {
    const ThresholdCase& c = GetParam();
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // There is no Up step, so the finger is still down when the checks run. The touch surface then
    // holds the pill as its drag object in both cases, while IsDrag turns true only past the
    // threshold: 34 pixels are about 486 units, 36 about 514.
    Play({{PointerPhase::Down, kLauncher.x, kLauncher.y, 0.0},
          {PointerPhase::Drag, kLauncher.x + c.movePixels, kLauncher.y, 0.04}});
    EXPECT_EQ(pill->IsDrag(), c.dragging);
    EXPECT_EQ(area->GetDragObj(), pill);
}

// 35 pixels are 500 board units.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherThresholdTest,
                         ::testing::Values(ThresholdCase{"Px34", 34.0f, false}, ThresholdCase{"Px36", 36.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, AMovingPillIsDraggedFromThePressOn) {
    ReadyWalled();
    PuxGameBaseObj* first = WaitForSpawn();
    ASSERT_NE(first, nullptr);
    // Let go low in column 0: the pill travels on.
    Play(DragFromLauncher(Cell(0.5f, 0.5f), 0.0));
    ASSERT_EQ(first->Block()->blockState.MoveType(), MOVE::MOVE);
    // The launcher is empty, because the launched pill left it and the next one is not due yet.
    EXPECT_EQ(board->SpawnBlockObj(), nullptr);
    const engine::Vector3 at = first->transform().position();
    // A single press without movement. Unlike a waiting launcher pill, a pill in flight needs no
    // 500 units of travel before it counts as dragged.
    Play({{PointerPhase::Down, at.x, at.y, 0.0}});
    EXPECT_TRUE(first->IsDrag());
    EXPECT_EQ(area->GetDragObj(), first);
    // Letting go again lets play run on; the next spawned pill must be another object, not the one
    // just caught.
    Play({{PointerPhase::Up, at.x, at.y, 0.0}});
    PuxGameBaseObj* second = WaitForSpawn();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

// ---- Launch -----------------------------------------------------------------------------

TEST_F(LaunchTest, EachLaunchSendsOneSignalCountingFromOneAndLowersThePillsLeft) {
    ReadyWalled();
    for (int n = 1; n <= 2; ++n) {
        PuxGameBaseObj* pill = WaitForSpawn();
        ASSERT_NE(pill, nullptr);
        // Drops the sounds of the spawn and of the earlier round, so that Played sees this launch
        // alone.
        sound.requests.clear();
        ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
        EXPECT_TRUE(Played(SOUND_GAME_PUX::Pill_In));
        EXPECT_EQ(board->SpawnBlockObj(), nullptr);
        // A launch restarts the spawn countdown at its full length, which the frame counts below
        // then measure.
        EXPECT_FLOAT_EQ(board->spawnTimer, PuxGameBoard::SpawnTimer);
        EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 20 - n);
        const auto sent = SentPills();
        // Sent signals add up over the rounds, so round n must find n of them, the newest at the
        // back and numbered n.
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(sent.back().pillcount(), n);
        EXPECT_EQ(sent.back().blockinfo().uid(), pill->Block()->ToProto().uid());
        // EventLaunch is called directly, without a drag that would place the pill, so the test
        // enters the block into the rules itself. The centres 500 and 2500 put the two flat pills
        // over columns 0-1 and 2-3, where they do not overlap.
        ASSERT_TRUE(board->gameLogic.AddGameBlock(pill->Block(), Point(500 + 2000 * (n - 1), 0), false));
        // The next pill comes 0.3 s later.
        Frames(14);
        EXPECT_EQ(board->SpawnBlockObj(), nullptr);
        Frames(2);
        EXPECT_NE(board->SpawnBlockObj(), nullptr);
    }
    EXPECT_EQ(board->UsePillCount(), 2);
}

TEST_F(LaunchTest, ASplitPillGetsANewOneCellPillBesideItListedByTheBoardAndTheRules) {
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    Play(std::string_view("0.00 down 500 150\n0.04 drag 500 200\n0.08 drag 500 300\n"
                          "0.12 drag 500 598\n0.16 up 500 598\n"));
    Frames(150);
    const BlockPtr source = pill->Block();
    ASSERT_EQ(source->blockState.MoveType(), MOVE::STOP);

    // The new half takes the second colour of the source, blue, and goes to cell (1, 4), the free
    // cell directly left of the resting pill in columns 2 and 3.
    PuxGameBaseObj* made =
        board->NewPillOneCreate(*pill, proto::BLOCK_TYPE_PILL_ONE, source->blockData.colorType2, Point(1, 4));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, pill);
    const BlockPtr block = made->Block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(block->blockData.colorType1, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(block->blockData.hp, 1);
    EXPECT_EQ(block->blockState.MoveType(), MOVE::NONE);
    EXPECT_EQ(block->GetCurMainCell(), Point(1, 4));
    EXPECT_NE(block->blockData.uid, source->blockData.uid);
    // Lookup goes by uid, which is why the new half must not share the id of its source: the board
    // could not tell the two apart.
    EXPECT_EQ(board->FindBlockOrNull(block->blockData.uid), made);
    // The source pill is untouched.
    EXPECT_EQ(source->Type(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(source->blockData.colorType1, proto::COLOR_TYPE_RED);

    const auto& views = board->ListUseBlock();
    // The board lists view objects and the rules list blocks. The half has to be in both, and
    // exactly once: a count of 0 would leave it out of one side, a count of 2 would have it
    // handled twice.
    EXPECT_EQ(std::count(views.begin(), views.end(), PuxGameBoard::BlockObjRef(made)), 1);
    const auto& blocks = board->gameLogic.ListUseBlock();
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), block), 1);

    // A second split takes yet another id.
    PuxGameBaseObj* second =
        board->NewPillOneCreate(*pill, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_YELLOW, Point(4, 4));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Block()->blockData.uid, block->blockData.uid);
}

TEST_F(LaunchTest, VersusSendsTheBlockAsAPillMessageAndAnyOtherObjectIsNoLaunch) {
    // The mode is set before the stage is made ready, so the whole set-up already runs as a versus
    // game.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    PuxGameBaseObj* preview = board->NextBlockObj();
    ASSERT_NE(preview, nullptr);
    // The preview pill is a valid object but not the one in the launcher, so the launch is refused
    // with null and nothing goes to the server.
    EXPECT_EQ(board->EventLaunch(*preview, Point()), nullptr);
    EXPECT_TRUE(server.Sent().empty());
    ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
    ASSERT_EQ(server.Sent().size(), 1u);
    const auto msg = server.Sent()[0].As<proto::GamePillMsg>();
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->blockinfo().colortype1(), proto::COLOR_TYPE_RED);
    // SentPills collects the signals of the other launch tests. In versus the launch travels as a
    // GamePillMsg instead, not as both.
    EXPECT_TRUE(SentPills().empty());
}

// One forced launch: board width, the shape given to the waiting pill, whether the board takes it,
// and the position it must then have. The position is left empty and unchecked for a refused pill.
struct EntryCase {
    const char* name;
    int width;
    proto::BlockType type;
    proto::RotationType rot;
    bool placed;
    Point position;
    friend void PrintTo(const EntryCase& row, std::ostream* os) { *os << row.name; }
};

class ForcedEntryTest : public LaunchTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ForcedEntryTest, AForcedLaunchEntersAtItsCell) {
    const EntryCase& c = GetParam();
    test::StageMapBuilder b(c.width, 6);
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    const BlockPtr block = pill->Block();
    // Shape and turn are written straight into the waiting block, so one fixed pill serves every
    // case without a gesture.
    block->blockData.blockType = c.type;
    block->blockData.rotType = c.rot;
    EXPECT_EQ(board->LaunchPill(), c.placed);
    if (c.placed) {
        EXPECT_EQ(block->position, c.position);
    }
    // The signal is sent whether or not the pill found room: the refused "FlatNarrow" case expects
    // one as well.
    EXPECT_EQ(SentPills().size(), 1u);
}

// Positions are in thousandths of a cell. On six columns a half or standing pill enters at column
// 6 / 2 = 3, so x is 3000; a flat one is centred between columns 2 and 3, so x is 2500. On one
// column 1 / 2 gives column 0. A standing pill enters with y 1000, the others with y 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedEntryTest,
    ::testing::Values(EntryCase{"Half", 6, proto::BLOCK_TYPE_PILL_ONE, proto::ROTATION_TYPE_0, true, {3000, 0}},
                      EntryCase{"Flat", 6, proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_180, true, {2500, 0}},
                      EntryCase{"Standing", 6, proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_90, true, {3000, 1000}},
                      EntryCase{"StandingNarrow", 1, proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_270, true, {0, 1000}},
                      // Column 0 of a one-column board has no room beside it.
                      EntryCase{"FlatNarrow", 1, proto::BLOCK_TYPE_PILL_TWO, proto::ROTATION_TYPE_0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, ARefusedForcedLaunchFromTheGaugeEndsTheGameWithFail) {
    test::StageMapBuilder b(6, 6);
    // The last string is row 0, so this wall stands on column 3, exactly the cell where a single
    // half enters a six-column board.
    b.Rows({"......", "......", "......", "......", "......", "...#.."});
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Map().rule.fixedPills.back().rightColor = proto::COLOR_TYPE_NONE;  // a single half: column 3
    Ready(b.Build());
    launcher->OnGameReady(*field);
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_EQ(board->SpawnBlockObj()->Block()->Type(), proto::BLOCK_TYPE_PILL_ONE);
    // Sets the request flag by hand rather than waiting for the gauge to fill. The next frame must
    // take the request, clear the flag so that it is not repeated, and end the game because the
    // entry cell is walled.
    board->gameLogic.OnLaunchPill = true;
    Frame();
    EXPECT_FALSE(board->gameLogic.OnLaunchPill);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_FAIL);
}

TEST_F(LaunchTest, ADragLetGoWhereTheRulesRefuseItEndsTheGameWithFail) {
    test::StageMapBuilder b(6, 6);
    // Walls on columns 2 and 3 of row 0 cover both cells of a flat pill centred at (2500, 0), the
    // point where it is let go below.
    b.Rows({"......", "......", "......", "......", "......", "..##.."});
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    Ready(b.Build());
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // Dragged, never entered the board, let go over the walled entry row.
    ASSERT_EQ(board->EventLaunch(*pill, pill->Block()->position), pill);
    board->DragEnd(*pill, Point(2500, 0));
    // The result is read after one more frame, once the board has had a step to act on the refused
    // pill.
    Frame();
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_FAIL);
}

// ---- Spawn and preview -------------------------------------------------------------------

TEST_F(LaunchTest, WithOnePillLeftThePreviewIsHiddenAndWithNoneNothingSpawns) {
    auto b = WalledBoard();
    b.Rule().playType = 2;
    // With a limit of one, the pill in the launcher is the last, so the preview object still
    // exists but is switched off: there is no next pill to announce.
    b.Rule().pillMoveLimitCount = 1;
    Ready(b.Build());
    ASSERT_NE(WaitForSpawn(), nullptr);
    ASSERT_NE(board->NextBlockObj(), nullptr);
    EXPECT_FALSE(board->NextBlockObj()->gameObject().activeSelf());
    PuxGameBaseObj* pill = board->SpawnBlockObj();
    board->EventLaunch(*pill, pill->Block()->position);
    ASSERT_EQ(playInfo->User[0].moveCountLimit.Value(), 0);
    // 30 frames are 0.6 s, twice the usual 0.3 s wait, so a pill that was going to come would be
    // here.
    Frames(30);
    EXPECT_EQ(board->SpawnBlockObj(), nullptr);
}

TEST_F(LaunchTest, AContinueBoughtWithPillsMakesTheNextLauncherPillRainbowOnce) {
    ReadyWalled();
    // Set between the ready step and the first spawn, because the flag is read when the launcher
    // pill is made. That spawn also clears it, which is what limits the effect to one pill.
    playInfo->isContinueByPillCount = true;
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->Block()->Type(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(pill->Block()->blockData.colorType1, proto::COLOR_TYPE_RAINBOW);
    EXPECT_EQ(pill->Block()->blockData.colorType2, proto::COLOR_TYPE_RAINBOW);
    EXPECT_FALSE(playInfo->isContinueByPillCount);
    ASSERT_EQ(effects.particles.size(), 1u);
    EXPECT_EQ(effects.particles[0].type, static_cast<int>(Effect_Particle_Type::PILL_RAINBOW_CREATION_02));
    board->EventLaunch(*pill, pill->Block()->position);
    PuxGameBaseObj* next = WaitForSpawn();
    ASSERT_NE(next, nullptr);
    // Yellow is the second fixed pill: the rainbow pill took the place of red/blue and did not
    // push the list back by one.
    EXPECT_EQ(next->Block()->blockData.colorType1, proto::COLOR_TYPE_YELLOW);
}

TEST_F(LaunchTest, AComboRainbowPillWaitsInThePreviewAndThePreviewPillComesBackAfterIt) {
    ReadyWalled();
    PuxGameBaseObj* first = WaitForSpawn();
    ASSERT_NE(first, nullptr);
    PuxGameBaseObj* preview = board->NextBlockObj();
    // Keeps the block, not only its view: the preview object stays the same while blocks are
    // exchanged in it, so identity has to be checked on the block.
    const BlockPtr waiting = preview->Block();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->blockData.colorType1, proto::COLOR_TYPE_YELLOW);
    board->SetSpawnPill(true);
    ASSERT_TRUE(preview->Block());
    EXPECT_EQ(preview->Block()->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(preview->Block()->blockData.colorType1, proto::COLOR_TYPE_RAINBOW);
    // The displaced yellow pill is held aside, not dropped, so the fixed order of pills survives
    // the inserted rainbow.
    EXPECT_EQ(board->HoldBlock(), waiting);
    EXPECT_EQ(effects.needActions, std::vector<std::int32_t>{8});
    const BlockPtr rainbow = preview->Block();
    // Were the second call to repeat the exchange, the rainbow pill would be put on hold and the
    // yellow one lost.
    board->SetSpawnPill(true);  // a second threshold adds nothing
    EXPECT_EQ(preview->Block(), rainbow);
    EXPECT_EQ(board->HoldBlock(), waiting);

    board->EventLaunch(*first, first->Block()->position);
    PuxGameBaseObj* second = WaitForSpawn();
    ASSERT_NE(second, nullptr);
    // One spawn moves everything up a place: the rainbow half goes to the launcher, the held
    // yellow pill returns to the preview, and the hold becomes empty.
    EXPECT_EQ(second->Block(), rainbow);
    EXPECT_EQ(preview->Block(), waiting);
    EXPECT_FALSE(board->HoldBlock());
}

TEST_F(LaunchTest, TheComboTaskPutsTheRainbowPillInThePreviewAfterEightTenths) {
    ReadyWalled();
    ASSERT_NE(WaitForSpawn(), nullptr);
    board->StartTask(board->SpawnRainbowOnePillByCombo(0.8f));
    // 38 frames are 0.76 s, just before the delay of 0.8 s ends; three more make 0.82 s, just
    // after it.
    Frames(38);
    EXPECT_NE(board->NextBlockObj()->Block()->Type(), proto::BLOCK_TYPE_PILL_ONE);
    Frames(3);
    EXPECT_EQ(board->NextBlockObj()->Block()->Type(), proto::BLOCK_TYPE_PILL_ONE);
}

TEST_F(LaunchTest, AnActiveRainbowSkillMakesTheNextPreviewPillsRainbowWithoutCreationParticles) {
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    // Set after the first spawn, so the run starts with the preview pill drawn at the next one. A
    // value of 2 gives two rainbow previews, and the third is an ordinary pill again.
    counters.spawnRainbowCount_By_ActiveSkill = 2;
    std::vector<proto::ColorType> previewColours;
    for (int i = 0; i < 3; ++i) {
        board->EventLaunch(*pill, pill->Block()->position);
        // The centres 500, 2500 and 4500 lay the three flat pills side by side over the six
        // columns of row 0, so each finds free cells.
        pill->Block()->position = Point(500 + 2000 * i, 0);
        ASSERT_TRUE(board->gameLogic.AddGameBlock(pill->Block(), pill->Block()->position, false));
        pill = WaitForSpawn();
        ASSERT_NE(pill, nullptr);
        previewColours.push_back(board->NextBlockObj()->Block()->blockData.colorType2);
    }
    EXPECT_EQ(previewColours[0], proto::COLOR_TYPE_RAINBOW);
    EXPECT_EQ(previewColours[1], proto::COLOR_TYPE_RAINBOW);
    EXPECT_NE(previewColours[2], proto::COLOR_TYPE_RAINBOW);
    // The counter ends at -1 and not at 0, after the third spawn has come without a rainbow pill.
    EXPECT_EQ(counters.spawnRainbowCount_By_ActiveSkill, -1);
    // The rainbow pills reached the launcher while the run lasted.
    EXPECT_TRUE(effects.particles.empty());
}

TEST_F(LaunchTest, SameColourSkillMarksTheNextLauncherPillAndCountsDown) {
    // Set before the stage is made ready, so that the very first launcher pill, red/blue by the
    // stage's list, already comes out in one colour and uses up the count.
    counters.samePillColorCount = 1;
    ReadyWalled();
    PuxGameBaseObj* pill = WaitForSpawn();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->Block()->blockData.colorType2, pill->Block()->blockData.colorType1);
    EXPECT_EQ(counters.samePillColorCount, 0);
}

TEST_F(LaunchTest, TheSkillSpeedUpScalesTheFallAndALauncherPillShowsTheLastingLooks) {
    ReadyWalled();
    // 0.5 s a line: 0.02 s is 40 thousandths of a cell.
    EXPECT_EQ(board->gameLogic.StepAdvance(0.02f), 40);
    counters.pillSpeedUpVale = 1.0f;
    EXPECT_EQ(board->gameLogic.StepAdvance(0.02f), 80) << "1 + the skill's extra speed";
    counters.pillSpeedUpVale = 0.0f;

    // Both looks are switched on while the launcher is still empty. The pill that spawns
    // afterwards has to pick them up from the board, since it was not there when they were set.
    board->IsLockRotation(true);
    board->IsSpeedUp(true);
    auto* pill = dynamic_cast<PuxGameBlockPillObj*>(WaitForSpawn());
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->lockIdle && pill->speedIdle);
    EXPECT_TRUE(pill->lockIdle->activeSelf());
    EXPECT_TRUE(pill->speedIdle->activeSelf());
}

// ---- Gauge --------------------------------------------------------------------------------

struct GaugeCase {
    const char* name;
    float denominator;
    float step;
    friend void PrintTo(const GaugeCase& row, std::ostream* os) { *os << row.name; }
};

class GaugeTest : public ::testing::TestWithParam<GaugeCase> {};

// One step adds the time divided by the denominator: 0.02 / 2 = 0.01. Zero gives no progress
// instead of a division by zero, and a negative value gives a fixed 0.1, not the quotient -0.02.
TEST_P(GaugeTest, OneStepOfTheGauge) {
    EXPECT_FLOAT_EQ(PuxGameLauncher::GaugeIncrement(0.02f, GetParam().denominator), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeTest,
                         ::testing::Values(GaugeCase{"TwoSeconds", 2.0f, 0.01f}, GaugeCase{"Zero", 0.0f, 0.0f},
                                           GaugeCase{"Negative", -1.0f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, TheGaugeFillsWhileAPillWaitsAndStaysEmptyWithoutOne) {
    auto b = WalledBoard();
    // A cool time of one second makes the gauge value equal to the seconds waited, so the ten
    // frames below must add 0.2 and stay well short of a full gauge.
    b.Rule().pillCreateCoolTime = 1.0f;
    Ready(b.Build());
    auto* gauge = engine().CreateObject("Gauge")->AddComponent<engine::Image>();
    // The image is attached before OnGameReady, so the launcher has it from its first step.
    launcher->imgCoolTime = engine::Ref<engine::Image>(gauge);
    launcher->OnGameReady(*field);
    Frames(5);  // no pill yet
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
    ASSERT_NE(WaitForSpawn(), nullptr);
    // The pill may have waited a step already when WaitForSpawn returns, so the test measures the
    // growth from here, not from zero.
    const float before = playInfo->pillCoolTimeValue;
    Frames(10);
    EXPECT_NEAR(playInfo->pillCoolTimeValue - before, 0.2f, 1e-4f);
    EXPECT_NEAR(gauge->fillAmount(), playInfo->pillCoolTimeValue, 1e-6f);
}

}  // namespace
}  // namespace tavor::testing
