#include "PlayRunner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavor::play {
namespace {

std::vector<std::uint8_t> Stage(const char* name) {
    const char* root = std::getenv("TAVOR_SOURCE_DIR");
    if (!root) return {};
    std::ifstream in(std::filesystem::path(root) / "resources" / "stages" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PlayRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        classic = Stage("classic-virus.map");
        ASSERT_FALSE(classic.empty()) << "TAVOR_SOURCE_DIR must name the source tree";
    }
    std::vector<std::uint8_t> classic;
};

TEST_F(PlayRunnerTest, SameInputsGiveTheSameOutputByteForByte) {
    for (const char* name : {"classic-virus.map", "random-layout.map", "chains-locks.map"}) {
        const auto bytes = Stage(name);
        PlayOptions options;
        options.seed = 17;
        const PlayRun a = RunStage(bytes, options);
        const PlayRun b = RunStage(bytes, options);
        ASSERT_TRUE(a.error.empty()) << name << ": " << a.error;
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
    options.moves = std::vector<PlayMove>{{0, 0, proto::ROTATION_TYPE_0}, {6, 1, proto::ROTATION_TYPE_90}};
    const PlayRun run = RunStage(classic, options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    // The stage's own rows (far end first).
    const std::string start =
        "stage 1-1-0 7x10 seed 1\n"
        ".......\n.R...B.\n...Y...\n.B...R.\n...R...\n..Y.Y..\n.B.....\n.......\n.......\n.......\n";
    ASSERT_EQ(run.output.substr(0, start.size()), start);
    EXPECT_NE(run.output.find("pill 1: "), std::string::npos);
    EXPECT_NE(run.output.find(" at 0,0 rotation 0\n"), std::string::npos);
    EXPECT_NE(run.output.find(" at 6,1 rotation 90\n"), std::string::npos);
    EXPECT_EQ(run.outcome.pills, 2);
    EXPECT_EQ(run.outcome.result, PlayResultType::Unfinished);
    EXPECT_EQ(run.outcome.reason, "moves ran out");
    EXPECT_EQ(run.outcome.virusesLeft, 9);
    EXPECT_GT(run.outcome.steps, 0);
    // Start board plus one board per landing.
    std::size_t boards = 0;
    for (std::size_t at = 0; (at = run.output.find("\n.B...R.\n", at)) != std::string::npos; ++at) ++boards;
    EXPECT_EQ(boards, 3u);
    // The flat pill in columns 0 and 1 stops under the blue virus at (1, 3):
    // the eighth printed row (row 2) starts with its two halves.
    std::size_t at = run.output.find('\n', run.output.find("pill 1: ")) + 1;
    for (int line = 0; line < 7; ++line) at = run.output.find('\n', at) + 1;
    const std::string row2 = run.output.substr(at, 7);
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(row2[0])) && std::islower(static_cast<unsigned char>(row2[1])) &&
                row2.substr(2) == ".....")
        << row2;
    EXPECT_NE(run.output.find("outcome: unfinished (moves ran out)\npills: 2\n"), std::string::npos);
}

TEST_F(PlayRunnerTest, CorruptOrEmptyMapsAreClearErrors) {
    std::vector<std::uint8_t> truncated(classic.begin(), classic.begin() + static_cast<std::ptrdiff_t>(classic.size() / 2));
    std::vector<std::uint8_t> garbage(64, 0xFF);
    for (const auto* bytes : {&truncated, &garbage}) {
        const PlayRun run = RunStage(*bytes, PlayOptions{});
        EXPECT_EQ(run.error, "not a readable stage map (truncated or corrupt data)");
        EXPECT_TRUE(run.output.empty());
    }
    EXPECT_FALSE(RunStage({}, PlayOptions{}).error.empty());
    const auto smallest = Stage("smallest.map");
    EXPECT_EQ(RunStage(smallest, PlayOptions{}).error, "the stage has no playable board (0 x 0)");
}

TEST_F(PlayRunnerTest, MovesOffTheBoardAreRefusedBeforePlay) {
    PlayOptions options;
    options.moves = std::vector<PlayMove>{{1, 0, proto::ROTATION_TYPE_0}, {7, 0, proto::ROTATION_TYPE_0}};
    EXPECT_EQ(RunStage(classic, options).error, "move 2: cell (7, 0) is off the 7 x 10 board");
    options.moves = std::vector<PlayMove>{{0, -1, proto::ROTATION_TYPE_0}};
    EXPECT_FALSE(RunStage(classic, options).error.empty());
    // A flat pill in the last column has no room for its second half.
    options.moves = std::vector<PlayMove>{{6, 0, proto::ROTATION_TYPE_0}};
    const PlayRun run = RunStage(classic, options);
    ASSERT_TRUE(run.error.empty());
    EXPECT_EQ(run.outcome.result, PlayResultType::Failed);
    EXPECT_EQ(run.outcome.reason, "no room for pill 1 at column 6");
}

TEST_F(PlayRunnerTest, AutomaticPlayEndsByTheStageLimit) {
    // The stage allows 30 pills.
    const PlayRun run = RunStage(classic, PlayOptions{});
    ASSERT_TRUE(run.error.empty());
    EXPECT_LE(run.outcome.pills, 30);
    if (run.outcome.result != PlayResultType::Cleared) {
        EXPECT_EQ(run.outcome.result, PlayResultType::Failed);
    } else {
        EXPECT_EQ(run.outcome.virusesLeft, 0);
    }
    EXPECT_LT(run.outcome.virusesLeft, 9);  // the placer does clear some
}

TEST(ParseMoves, ReadsTriplesAndSkipsCommentsAndBlankLines) {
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
