/*
 * Plays whole stages through RunStage and through the command line, then checks the printed output
 * and the outcome fields. Stages come from the resources folder of the source tree or are put
 * together by StageMapBuilder when a test needs an exact layout. The placements are given by a
 * moves list, by the automatic placer or by a gesture file, and board mode adds scores and the
 * game end message. Boards are printed far end first, so the last printed line is row 0, on the
 * entry side. Many checks compare exact text, so a change in the output format has to be carried
 * into them.
 */
#include "PlayRunner.h"

#include "TavorSourceDir.h"
#include "PlayCommand.h"
#include "ToolTestFiles.h"
#include "support/StageMapBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tavor::play {
namespace {

// The placements a run printed, as a moves file.
std::string MovesOf(const std::string& output) {
    std::string moves;
    // The first match may stand at the start of the output, while later ones must follow a
    // newline. The space after "pill" keeps the closing "pills: " line from matching.
    for (std::size_t at = output.find("pill "); at != std::string::npos; at = output.find("\npill ", at + 1)) {
        const auto from = output.find(" at ", at) + 4;
        const auto end = output.find('\n', from);
        std::string line = output.substr(from, end - from);  // "c,r rotation d"
        // For example "6,1 rotation 90" becomes "6 1 rotation 90" here and "6 1 90" on the next
        // line, where 10 is the length of " rotation " with both spaces.
        line.replace(line.find(','), 1, " ");
        line.replace(line.find(" rotation "), 10, " ");
        moves += line + "\n";
    }
    return moves;
}

// A stage that cannot be opened comes back as an empty vector. The fixture turns that into a clear
// failure for the classic stage, and other callers see it as the error of an empty map.
std::vector<std::uint8_t> Stage(const char* name) {
    const char* root = TAVOR_SOURCE_DIR;
    if (!root) return {};
    std::ifstream in(std::filesystem::path(root) / "resources" / "stages" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own copy of the classic stage's bytes, read afresh before the test.
class PlayRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        classic = Stage("classic-virus.map");
        // A fatal failure in SetUp keeps the test body from running, so a wrong source path is
        // reported once here and not as a series of odd play results.
        ASSERT_FALSE(classic.empty()) << "TAVOR_SOURCE_DIR must name the source tree";
    }
    std::vector<std::uint8_t> classic;
};

TEST_F(PlayRunnerTest, SameInputsGiveTheSameOutputByteForByte) {
    for (const char* name : {"classic-virus.map", "random-layout.map", "chains-locks.map"}) {
        const auto bytes = Stage(name);
        PlayOptions options;
        options.seed = 17;
        // Both runs happen in the same process, so state left over from the first run would show
        // up as a difference in the second.
        const PlayRun a = RunStage(bytes, options);
        const PlayRun b = RunStage(bytes, options);
        ASSERT_TRUE(a.error.empty()) << name << ": " << a.error;
        // At least one pill must have been played; otherwise two empty games would count as equal.
        EXPECT_GT(a.outcome.pills, 0) << name;
        EXPECT_EQ(a.output, b.output) << name;
        EXPECT_EQ(a.outcome.steps, b.outcome.steps) << name;
    }
    // The seed reaches the board: the random layout differs between seeds.
    const auto layout = Stage("random-layout.map");
    PlayOptions one, two;
    one.seed = 1;
    two.seed = 2;
    EXPECT_NE(RunStage(layout, one).output, RunStage(layout, two).output);
}

TEST_F(PlayRunnerTest, PrintsTheStartBoardFarEndFirstThenEachLanding) {
    PlayOptions options;
    // The first pill lies flat over columns 0 and 1, the second stands up in column 6, which is
    // empty over its whole length.
    options.moves = std::vector<PlayMove>{{0, 0, proto::ROTATION_TYPE_0}, {6, 1, proto::ROTATION_TYPE_90}};
    const PlayRun run = RunStage(classic, options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    // The stage's own rows (far end first).
    const std::string start =
        "stage 1-1-0 7x10 seed 1\n"
        ".......\n.R...B.\n...Y...\n.B...R.\n...R...\n..Y.Y..\n.B.....\n.......\n.......\n.......\n";
    // Fatal, because the searches below count lines and rows on the assumption that the output
    // starts with this board.
    ASSERT_EQ(run.output.substr(0, start.size()), start);
    EXPECT_NE(run.output.find("pill 1: "), std::string::npos);
    EXPECT_NE(run.output.find(" at 0,0 rotation 0\n"), std::string::npos);
    EXPECT_NE(run.output.find(" at 6,1 rotation 90\n"), std::string::npos);
    EXPECT_EQ(run.outcome.pills, 2);
    EXPECT_EQ(run.outcome.result, PlayResultType::Unfinished);
    EXPECT_EQ(run.outcome.reason, "moves ran out");
    // The start board shows nine virus letters, and neither of the two pills clears one.
    EXPECT_EQ(run.outcome.virusesLeft, 9);
    EXPECT_GT(run.outcome.steps, 0);
    // Start board plus one board per landing.
    std::size_t boards = 0;
    // Row 6 of the stage, ".B...R.", is touched by neither pill and occurs once in each board, so
    // counting it counts boards. Stepping at by one moves the search past the match just found.
    for (std::size_t at = 0; (at = run.output.find("\n.B...R.\n", at)) != std::string::npos; ++at) ++boards;
    EXPECT_EQ(boards, 3u);
    // The flat pill in columns 0 and 1 stops under the blue virus at (1, 3):
    // the eighth printed row (row 2) starts with its two halves.
    std::size_t at = run.output.find('\n', run.output.find("pill 1: ")) + 1;
    // The position starts on the first printed line, which is row 9; skipping 7 lines leads to row
    // 2.
    for (int line = 0; line < 7; ++line) at = run.output.find('\n', at) + 1;
    const std::string row2 = run.output.substr(at, 7);
    // Pill halves are printed in lower case and viruses in upper case. Only the case is checked
    // because the colours of the pill come from the seed. The cast matters since islower is
    // undefined for negative char values.
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(row2[0])) && std::islower(static_cast<unsigned char>(row2[1])) &&
                row2.substr(2) == ".....")
        << row2;
    EXPECT_NE(run.output.find("outcome: unfinished (moves ran out)\npills: 2\n"), std::string::npos);
}

TEST_F(PlayRunnerTest, CorruptOrEmptyMapsSayWhatIsWrongAndWhere) {
    // Half the file still holds the header, so reading fails inside the start map: 7 x 10 cells at
    // 56 bytes make the 3920 bytes that the message asks for, and 83 + 2971 gives the 3054 bytes
    // that are left.
    std::vector<std::uint8_t> truncated(classic.begin(), classic.begin() + static_cast<std::ptrdiff_t>(classic.size() / 2));
    // Bytes of all ones read as the signed number -1, so the very first length is already refused,
    // at offset 0.
    std::vector<std::uint8_t> garbage(64, 0xFF);
    struct Case {
        const std::vector<std::uint8_t>* bytes;
        const char* error;
    };
    const std::vector<std::uint8_t> none;
    for (const Case& c :
         {Case{&truncated, "not a readable stage map: startMap 7 x 10 records need at least 3920 bytes, only 2971 left at offset 83"},
          Case{&garbage, "not a readable stage map: id length -1 below 0 at offset 0"},
          Case{&none, "empty file, not a stage map"}}) {
        const PlayRun run = RunStage(*c.bytes, PlayOptions{});
        EXPECT_EQ(run.error, c.error);
        // A map that cannot be read must not leave a half-printed board in the output.
        EXPECT_TRUE(run.output.empty());
    }
    // This file is read without trouble; it is refused for its 0 x 0 board, which is a separate
    // check from the damaged files above.
    const auto smallest = Stage("smallest.map");
    EXPECT_EQ(RunStage(smallest, PlayOptions{}).error, "the stage has no playable board (0 x 0)");
}

TEST_F(PlayRunnerTest, MovesOffTheBoardAreRefusedBeforePlay) {
    PlayOptions options;
    // The first move is valid, so the message shows that moves are counted from 1 and cells from
    // 0: on a board 7 wide the last column is 6.
    options.moves = std::vector<PlayMove>{{1, 0, proto::ROTATION_TYPE_0}, {7, 0, proto::ROTATION_TYPE_0}};
    EXPECT_EQ(RunStage(classic, options).error, "move 2: cell (7, 0) is off the 7 x 10 board");
    options.moves = std::vector<PlayMove>{{0, -1, proto::ROTATION_TYPE_0}};
    EXPECT_FALSE(RunStage(classic, options).error.empty());
    // A flat pill in the last column has no room for its second half.
    options.moves = std::vector<PlayMove>{{6, 0, proto::ROTATION_TYPE_0}};
    const PlayRun run = RunStage(classic, options);
    // Cell (6, 0) is on the board, so the move passes the check made before play. The missing room
    // for column 7 is found during play and ends it as a failed game with a reason, not as an
    // error.
    ASSERT_TRUE(run.error.empty());
    EXPECT_EQ(run.outcome.result, PlayResultType::Failed);
    EXPECT_EQ(run.outcome.reason, "no room for pill 1 at column 6");
}

TEST_F(PlayRunnerTest, AutomaticPlacerClearsTheClassicStageWithTheRunCommandsSeed) {
    // As the run command plays it: seed 1, boards left out.
    PlayOptions options;
    options.printBoards = false;
    const PlayRun run = RunStage(classic, options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    // The output is attached because it lists every placement, which is what is needed to see
    // where a changed rule or placer went wrong.
    EXPECT_EQ(run.outcome.result, PlayResultType::Cleared) << run.output;
    EXPECT_EQ(run.outcome.virusesLeft, 0);
    EXPECT_LE(run.outcome.pills, 30);  // the stage's limit
    EXPECT_NE(run.output.find("outcome: cleared (no viruses left)\npills: "), std::string::npos);
    // The placer never asks for a move the stage refuses: replaying its
    // placements as a moves file plays the same game.
    PlayOptions replay;
    replay.printBoards = false;
    // The placements are read back from the printed text, so this also ties the output format to
    // what ParseMoves accepts. The seed is the same default in both runs, which gives the replay
    // the same pills.
    replay.moves = ParseMoves(MovesOf(run.output)).moves;
    // Fatal, since a placement lost on the way through the text would make the replay a different
    // game and the comparison below hard to read.
    ASSERT_EQ(replay.moves->size(), static_cast<std::size_t>(run.outcome.pills));
    EXPECT_EQ(RunStage(classic, replay).output, run.output);
}

TEST_F(PlayRunnerTest, AutomaticPlacerStopsAtItsPillCapWhateverTheStageAllows) {
    PlayOptions options;
    // 4 lies well below the stage's own limit of 30 pills, so the cap is what ends the play.
    // Reaching it counts as unfinished, not as failed.
    options.maxPills = 4;
    const PlayRun run = RunStage(classic, options);
    EXPECT_EQ(run.outcome.pills, 4);
    EXPECT_EQ(run.outcome.result, PlayResultType::Unfinished);
    EXPECT_EQ(run.outcome.reason, "pill cap reached");
}

// A stage of one reserve row, brought in by every launch at once, and one
// fixed pill: played as the game plays it, the fixed pill comes first and
// the row enters during the first pill's travel.
TEST(PlayRunnerSession, FixedPillsComeFirstAndReserveLinesEnterOnTheirTimers) {
    test::StageMapBuilder b(3, 5, 1);
    // The first string is the far end, so the red virus starts at column 0, row 4. A line that
    // enters pushes it to row 3.
    b.Id("session").Rows({"R..", "...", "...", "...", "..."});
    // The reserve's virus is in column 2, away from both the red virus and the pill in column 1,
    // so nothing matches and each piece can be followed on the printed board.
    b.RegenCell(2, 0, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE);
    b.FixedPill(proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN);
    b.Rule().playType = 2;
    // Two pills allow a second launch after the reserve is used up, which is what the count of new
    // lines below depends on.
    b.Rule().pillMoveLimitCount = 2;
    b.Rule().regenUsePillCount = 1;
    b.Rule().regenDownLineCount = 1;
    b.Rule().regenTime = 0;
    b.Rule().pillMoveLineTime = 0.3f;
    PlayOptions options;
    options.moves = std::vector<PlayMove>{{1, 1, proto::ROTATION_TYPE_90}, {0, 0, proto::ROTATION_TYPE_0}};
    const PlayRun run = RunStage(b.Bytes(), options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_NE(run.output.find("pill 1: yellow/green at 1,1 rotation 90\n"), std::string::npos) << run.output;
    // After pill 1: the red virus pushed one row toward the entry, the
    // reserve's blue virus in the top row; the pill rests at the far end of
    // its column.
    const std::string afterFirst = "pill 1: yellow/green at 1,1 rotation 90\n.yB\nRg.\n...\n...\n...\n";
    EXPECT_NE(run.output.find(afterFirst), std::string::npos) << run.output;
    // Both launches ask for a line, but the second finds the reserve empty and adds nothing to the
    // count.
    EXPECT_EQ(run.outcome.newLines, 1);  // the reserve holds one row only
    EXPECT_NE(run.output.find("viruses left: 2\nnew lines: 1\n"), std::string::npos) << run.output;

    // A line that pushes a block below the entry row ends the play, and the
    // outcome says so.
    test::StageMapBuilder low(3, 3, 1);
    // The virus is in row 0, the entry row, so one line pushed in moves it off the board. It
    // stands in column 2, out of the way of the flat pill over columns 0 and 1.
    low.Rows({"...", "...", "..R"});
    low.Rule().regenUsePillCount = 1;
    low.Rule().regenDownLineCount = 1;
    low.Rule().pillMoveLineTime = 0.3f;
    // The moves of the first stage are replaced, since options is used for both runs.
    options.moves = std::vector<PlayMove>{{0, 0, proto::ROTATION_TYPE_0}};
    const PlayRun pushed = RunStage(low.Bytes(), options);
    ASSERT_TRUE(pushed.error.empty()) << pushed.error;
    EXPECT_EQ(pushed.outcome.result, PlayResultType::Failed);
    EXPECT_EQ(pushed.outcome.reason, "pushed off the board by a new line");
}

// ---- The command line --------------------------------------------------------------

using test::CommandRun;

// Runs the command in-process and collects its status and both output streams.
CommandRun Play(const std::vector<std::string>& args) { return test::RunCommand(RunPlayCommand, args); }

TEST_F(PlayRunnerTest, CommandLineRefusesBadInputWithAReasonAndItsExitStatus) {
    const test::ScratchDir dir;
    const std::string map = std::string(TAVOR_SOURCE_DIR) + "/resources/stages/classic-virus.map";
    const std::string empty = dir.Write("empty.map", "");
    const std::string moves = dir.Write("bad.moves", "1 2\n");
    // Status 1 means that a named file could not be used, status 2 that the command line itself is
    // wrong.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the first line of the messages
    };
    // The limits are tried one step outside: 2147483648 is one above the largest 32-bit signed
    // number, and 100001 one above the pill count allowed. A seed with letters after it and a seed
    // without a value get the same message as one out of range. The bad moves file has two numbers
    // where three are expected.
    const Case cases[] = {
        {{dir.Root()}, 1, "tavor-play: " + dir.Root() + " is a directory"},
        {{map, "--moves", dir.Root()}, 1, "tavor-play: " + dir.Root() + " is a directory"},
        {{dir.Path("absent.map")}, 1, "tavor-play: " + dir.Path("absent.map") + " does not exist"},
        {{empty}, 1, "tavor-play: " + empty + ": empty file, not a stage map"},
        {{map, "--moves", moves}, 1, "tavor-play: " + moves + ": moves line 1: expected \"column row rotation\""},
        {{map, "--seed", "2147483648"}, 2, "tavor-play: --seed needs a whole number from -2147483648 to 2147483647"},
        {{map, "--seed", "12x"}, 2, "tavor-play: --seed needs a whole number from -2147483648 to 2147483647"},
        {{map, "--seed"}, 2, "tavor-play: --seed needs a whole number from -2147483648 to 2147483647"},
        {{map, "--max-pills", "100001"}, 2, "tavor-play: --max-pills needs a count from 0 to 100000"},
        {{map, "--frames"}, 2, "tavor-play: unknown option --frames"},
        {{map, map}, 2, "tavor-play: one stage map only"},
        {{}, 2, "tavor-play: no stage map given"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Play(c.args);
        EXPECT_EQ(run.status, c.status) << c.err;
        // Only the first line is compared, so usage text printed after the reason does not matter
        // here.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
        EXPECT_TRUE(run.out.empty()) << c.err;
    }
}

TEST_F(PlayRunnerTest, CommandLineTakesEverySignedSeedAndPrintsHelp) {
    const std::string map = std::string(TAVOR_SOURCE_DIR) + "/resources/stages/classic-virus.map";
    // Both ends of the signed 32-bit range and 0, the counterpart of the refused seeds above.
    for (const char* seed : {"-2147483648", "2147483647", "0"}) {
        // A single pill without boards is enough, as only the heading with the seed is looked at.
        const CommandRun run = Play({map, "--seed", seed, "--quiet", "--max-pills", "1"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The seed must be printed as it was typed, so a change of sign or a cut value would be
        // visible.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), std::string("stage 1-1-0 7x10 seed ") + seed);
    }
    const CommandRun help = Play({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kPlayHelp);
}

// Round values that keep sums easy to check: 100 for a virus and 10 for a capsule, with small
// entries in the two bonus maps. The tests for play and for the command line share them.
proto::MasterDataRes ScoringMaster() {
    proto::MasterDataRes master;
    auto* score = master.mutable_drquillobasedata()->mutable_score();
    score->set_scorepervirus(100);
    score->set_scorepercapsule(10);
    (*score->mutable_lastcapsulebonusmap())[1] = 50;
    (*score->mutable_lastsecondbonusmap())[1] = 5;
    return master;
}

TEST_F(PlayRunnerTest, BoardModeScoresAndReportsTheEndItSendsTheSameEveryRun) {
    PlayOptions options;
    options.board = true;
    options.printBoards = false;
    // The points come from this data, so the minimum score below holds only for these values: 9
    // viruses at 100, counted twice, make 1800.
    options.masterData = ScoringMaster();
    const PlayRun a = RunStage(classic, options);
    const PlayRun b = RunStage(classic, options);
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.output, b.output);
    ASSERT_EQ(a.outcome.result, PlayResultType::Cleared) << a.output;
    // Nine viruses, each scored in the break and again in the chain part.
    EXPECT_GE(a.outcome.score, 9 * 100 * 2);
    // Fatal, because the message is optional and is dereferenced on the next line.
    ASSERT_TRUE(a.outcome.gameEnd);
    const proto::GameEndSig& end = *a.outcome.gameEnd;
    EXPECT_EQ(end.gameendtype(), proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(end.score(), a.outcome.score);
    EXPECT_EQ(end.totalscore(), a.outcome.totalScore);
    // The bonus is kept apart from the score: score holds what the play earned, and totalscore is
    // the sum of the two.
    EXPECT_EQ(end.totalscore(), end.score() + end.bonusscore());
    EXPECT_GT(end.maxcombo(), 0);
    EXPECT_NE(a.output.find("game end sent:\n  gameEndType GAME_END_TYPE_CLEAR\n  score " +
                            std::to_string(a.outcome.score) + "\n"),
              std::string::npos)
        << a.output;
    // The seventh combo brings the rainbow pill of the game, which the bare
    // rules never offer; their output is left as it was.
    EXPECT_NE(a.output.find(": rainbow at "), std::string::npos);
    // The same stage and default seed without board mode, so the differences checked below come
    // from the mode and not from other pills.
    PlayOptions rules;
    rules.printBoards = false;
    const PlayRun bare = RunStage(classic, rules);
    EXPECT_EQ(bare.output.find(": rainbow at "), std::string::npos);
    EXPECT_EQ(bare.output.find("score:"), std::string::npos);
}

TEST_F(PlayRunnerTest, BoardModeSendsNoEndForAnUnfinishedPlay) {
    PlayOptions options;
    options.board = true;
    // One move and then nothing more: the play stops with viruses left, neither cleared nor
    // failed.
    options.moves = std::vector<PlayMove>{{0, 0, proto::ROTATION_TYPE_0}};
    const PlayRun run = RunStage(classic, options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_EQ(run.outcome.result, PlayResultType::Unfinished);
    EXPECT_FALSE(run.outcome.gameEnd);
    // The landing hits no virus, so the score stays at 0. The output states outright that no end
    // was sent instead of leaving the section out.
    EXPECT_NE(run.output.find("score: 0\ngame end: not sent\n"), std::string::npos) << run.output;
}

TEST_F(PlayRunnerTest, BoardModeCommandLineReadsTheMasterData) {
    const test::ScratchDir dir;
    const std::string map = std::string(TAVOR_SOURCE_DIR) + "/resources/stages/classic-virus.map";
    // The file is the plain binary form of the protobuf message, with no header in front.
    const std::string master = dir.Write("master.bin", ScoringMaster().SerializeAsString());
    // In protobuf's variable-length numbers a set top bit means that another byte follows. All
    // three bytes have it set and then the data ends, so the parser has to refuse the file.
    const std::string bad = dir.Write("bad.bin", std::string("\xff\xff\xff", 3));
    const CommandRun run = Play({map, "--board", "--master", master, "--quiet"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("game end sent:\n"), std::string::npos);
    // Master data that cannot be parsed is a bad input, status 1. The option without --board is a
    // wrong command line, status 2, although the file itself is good.
    EXPECT_EQ(Play({map, "--board", "--master", bad}).status, 1);
    EXPECT_EQ(Play({map, "--master", master}).status, 2);
}

TEST_F(PlayRunnerTest, BoardModeTellsWhichKindsOfTheStartLayoutThePlayHit) {
    // A red pill stood up in column 2 completes the red run at the far end;
    // the brick beside the run is hit, the rock far below it is not.
    test::StageMapBuilder stage(4, 6);
    stage.Rows({"RR..", "....", "....", "...%", "....", "...."});
    // The brick lies directly below the first virus of the run, which is at column 0, row 5.
    stage.Cell(0, 4, proto::BLOCK_TYPE_GIMMICK_BRICK);
    stage.At(0, 4).hp = 1;
    // The fixed pill makes the colour independent of the seed. Its upper half comes to rest beside
    // the two viruses and makes three reds in a row.
    stage.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_RED);
    PlayOptions options;
    options.board = true;
    options.printBoards = false;
    options.moves = std::vector<PlayMove>{{2, 1, proto::ROTATION_TYPE_90}};
    const PlayRun run = RunStage(stage.Bytes(), options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    // The rock is still on the board; removing the viruses is enough to clear the stage.
    EXPECT_EQ(run.outcome.result, PlayResultType::Cleared) << run.output;
    // The sets are about kinds in the starting layout, so the pill that was launched does not
    // appear in them.
    EXPECT_EQ(run.outcome.startKinds, (std::set<proto::BlockType>{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_GIMMICK_ROCK,
                                                                  proto::BLOCK_TYPE_GIMMICK_BRICK}));
    EXPECT_EQ(run.outcome.hitStartKinds,
              (std::set<proto::BlockType>{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_GIMMICK_BRICK}));
    EXPECT_NE(run.output.find("start pieces hit: Virus GimmickBrick\nstart pieces never hit: GimmickRock\n"),
              std::string::npos)
        << run.output;
}

TEST(ParseMoves, ReadsTriplesAndSkipsCommentsAndBlankLines) {
    // The text mixes what a moves file may contain: a whole comment line, an empty line, leading
    // spaces, a comma with spaces around it, a comment after the numbers, a carriage return before
    // the newline and a last line without one. Three moves remain, in the order of the lines.
    const auto parsed = ParseMoves("# pills\n3 0 90\n\n  1, 2 ,180  # flat, swapped\r\n0 0 270");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.moves, (std::vector<PlayMove>{{3, 0, proto::ROTATION_TYPE_90},
                                                   {1, 2, proto::ROTATION_TYPE_180},
                                                   {0, 0, proto::ROTATION_TYPE_270}}));
}

TEST(ParseMoves, NamesTheBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines are counted from 1. Too few, too many and non-numeric fields share one message, as
    // does 99999999999, which is too large for a 32-bit number. A rotation that is a number but
    // not a quarter turn has its own message.
    for (const Case& c : {Case{"1 2\n", "moves line 1: expected \"column row rotation\""},
                          Case{"1 2 0\n1 2 3 4\n", "moves line 2: expected \"column row rotation\""},
                          Case{"1 x 0\n", "moves line 1: expected \"column row rotation\""},
                          Case{"1 2 45\n", "moves line 1: rotation must be 0, 90, 180 or 270"},
                          Case{"99999999999 0 0\n", "moves line 1: expected \"column row rotation\""}}) {
        const auto parsed = ParseMoves(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_TRUE(parsed.moves.empty());
    }
}

}  // namespace
}  // namespace tavor::play

namespace tavor::play {
namespace {

// A 6 × 8 board with walls over columns 2 and 3 of row 5; its launcher is at
// (500, 150) and row 4.9 of those columns at y 598.
std::vector<std::uint8_t> WalledStage() {
    test::StageMapBuilder b(6, 8);
    // The virus in the corner at column 0, row 0 is far from the path in columns 2 and 3, so the
    // pill cannot clear the stage and the play remains unfinished.
    b.Rows({"......", "......", "..##..", "......", "......", "......", "......", "R....."});
    // Red and blue are fixed so that the landed pill prints as "rb" whatever the seed.
    b.FixedPill(proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE);
    b.Rule().pillMoveLineTime = 0.5f;
    return b.Bytes();
}

TEST(PlayRunnerGestures, AGestureFileLandsThePillWhereTheFingerTookIt) {
    const test::ScratchDir dir;
    const std::vector<std::uint8_t> bytes = WalledStage();
    // The map goes through a file because gestures are tested by way of the command line, which
    // takes paths.
    const std::string map = dir.Write("walled.map", std::string(bytes.begin(), bytes.end()));
    // Each line gives a time, a phase and a position. The finger goes down on the launcher at 500
    // 150, moves straight up and lets go at y 598, the point near row 4.9 just below the walls of
    // row 5.
    const std::string gestures = dir.Write("flat.gestures",
                                           "# press the launcher, drag up the middle, let go\n"
                                           "0.00 down 500 150\n0.04 drag 500 200\n0.08 drag 500 300\n"
                                           "0.12 drag 500 598\n0.16 up 500 598\n");
    const CommandRun run = Play({map, "--moves", gestures});
    // A play that ends unfinished still exits with 0; the status tells whether the command could
    // run, not how the game went.
    ASSERT_EQ(run.status, 0) << run.err;
    // The launcher position is printed in the heading, and it has to agree with the point where
    // the gesture file presses. WalledStage sets no id, hence "(no id)".
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "stage (no id) 6x8 seed 1 (gestures; launcher at 500 150)");
    // The last board printed: the pill below the walls, far end first.
    const auto last = run.out.rfind("......\n......\n..##..\n..rb..\n");
    EXPECT_NE(last, std::string::npos) << run.out;
    // The gesture has three drags but sends a single pill signal.
    EXPECT_NE(run.out.find("pill signals sent: 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("outcome: unfinished (gestures ran out)"), std::string::npos) << run.out;

    const std::string bad = dir.Write("bad.gestures", "0.00 down 500 150\n0.10 hover 500 150\n");
    const CommandRun refused = Play({map, "--moves", bad});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tavor-play: " + bad + ": line 2: down, drag or up expected, got \"hover\" (field PHASE)\n");
    EXPECT_TRUE(refused.out.empty());
}

}  // namespace
}  // namespace tavor::play
