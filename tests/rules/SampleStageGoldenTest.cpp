// The sample stages under resources/stages against fixtures kept from
// earlier runs: what tavor-play prints for each stage under five seeds, and
// the change records the rules drain while a fixed script of launches plays
// each stage with its reserve lines. Any change in a record, a draw or an
// outcome shows up as a difference.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TavorSourceDir.h"
#include "Golden.h"
#include "PlayCommand.h"
#include "RecordText.h"
#include "RulesTestUtil.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/logic/PuxGameRegen.h"
#include "rules/map/MapInfoParser.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

const char* const kStages[] = {"chains-locks", "classic-virus", "fixed-pills-missions", "random-layout", "smallest"};
const std::int32_t kSeeds[] = {1, 2, 17, 2024, -1};

std::string StagePath(const std::string& stage) {
    const char* root = TAVOR_SOURCE_DIR;
    if (!root) return {};
    return (std::filesystem::path(root) / "resources" / "stages" / (stage + ".map")).string();
}

struct PlayCase {
    std::string name;
    std::string stage;
    std::int32_t seed;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

std::vector<PlayCase> PlayCases() {
    std::vector<PlayCase> cases;
    for (const char* stage : kStages) {
        for (const std::int32_t seed : kSeeds) {
            cases.push_back({std::string(stage) + " seed " + (seed < 0 ? "m" : "") + std::to_string(seed < 0 ? -seed : seed),
                             stage, seed});
        }
    }
    return cases;
}

class PlayGoldenTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayGoldenTest, PrintsWhatItPrintedBefore) {
    const PlayCase& c = GetParam();
    const std::string map = StagePath(c.stage);
    ASSERT_FALSE(map.empty()) << "TAVOR_SOURCE_DIR must name the source tree";
    std::ostringstream out, err;
    const int status = play::RunPlayCommand({map, "--seed", std::to_string(c.seed)}, out, err);
    // A stage the tool refuses is kept with its message, the path made
    // relative so the fixture does not depend on where the tree lies.
    std::string printed = out.str() + "exit " + std::to_string(status) + "\n" + err.str();
    for (auto at = printed.find(map); at != std::string::npos; at = printed.find(map)) {
        printed.replace(at, map.size(), "resources/stages/" + c.stage + ".map");
    }
    EXPECT_TRUE(test::MatchesGolden("play/" + c.stage + ".seed" + std::to_string(c.seed) + ".txt", printed));
}

INSTANTIATE_TEST_SUITE_P(SampleStages, PlayGoldenTest, ::testing::ValuesIn(PlayCases()), test::CaseName());

// ---- Record streams ---------------------------------------------------------------

// New lines go straight to the rules (no pieces in flight to move first).
class ScriptBoard : public PuxGameRegenBoard {
public:
    explicit ScriptBoard(PuxGameLogic& logic) : _logic(logic) {}
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override {
        _logic.OnGameNewLineSig(listBlock, listHEdge, listVEdge);
    }
    bool IsPlaying() const override { return true; }
    std::int32_t DisplayVirusCount() const override { return _logic.GetNumOfVirusesInMap(); }

private:
    PuxGameLogic& _logic;
};

constexpr std::int32_t kScriptPills = 40;
constexpr std::int32_t kStepsPerPill = 3000;

// The column where a pill entering at row 0 would travel farthest (the
// first in the order from `first` on among equals).
std::int32_t DeepestColumn(const PuxGameLogic& logic, const PuxGameBlock& pill, std::int32_t first) {
    const std::int32_t columns = pill.IsHorizontalPill() ? logic.Width() - 1 : logic.Width();
    std::int32_t best = first % columns, bestDepth = -1;
    for (std::int32_t k = 0; k < columns; ++k) {
        const std::int32_t x = (first + k) % columns;
        std::int32_t depth = 0;
        while (depth < logic.Height() && !logic.MainCellData.At(x, depth).block &&
               !(pill.IsHorizontalPill() && logic.MainCellData.At(x + 1, depth).block)) {
            ++depth;
        }
        if (depth > bestDepth) best = x, bestDepth = depth;
    }
    return best;
}

// Pill n enters in the deepest column (searched from column 3n), every
// third one upright, and the board is stepped until everything is at rest;
// the records of every step are drained in order, each step that had any
// under its number.
std::string PlayScript(const std::vector<std::uint8_t>& bytes, std::int32_t seed) {
    auto read = MapInfoParser::ReadMap(bytes);
    if (!read) return "unreadable: " + read.Error().Describe() + "\n";
    auto map = std::make_shared<MapInfo>(std::move(read).Value());
    PuxGameLogic logic;
    RecordingPlaySession session;
    session.mapData = map;
    logic.SetPlaySession(&session);
    logic.Init(map, seed);
    session.fixedPills.assign(map->rule.fixedPills.begin(), map->rule.fixedPills.end());
    ScriptBoard board(logic);
    PuxGameRegen regen;
    regen.OnStart(&logic, &board);
    regen.Init();

    std::string text = "start\n";
    auto drain = [&]() {
        text += test::RecordsText(logic.UpdateResult().SortedList());
        const auto end = logic.UpdateResult().gameEndType;
        logic.UpdateResult().Clear();
        return end;
    };
    drain();
    if (map->width < 2 || map->height < 2) return text + "no board\n";
    std::int64_t step = 0;
    for (std::int32_t n = 0; n < kScriptPills; ++n) {
        BlockPtr pill = logic.GetNextSpawnPill(false);
        if (n % 3 == 2) pill->blockData.rotType = proto::ROTATION_TYPE_90;
        pill->blockState.MoveType(MOVE::SPAWN);
        const std::int32_t column = DeepestColumn(logic, *pill, n * 3);
        text += "pill " + std::to_string(n) + " column " + std::to_string(column) + "\n";
        if (!logic.AddGameBlock(pill, pill->GetMainPos(Point(column, 0)), false)) {
            text += "refused\n";
            break;
        }
        logic.EventLaunch();
        regen.OnEventLaunch();
        text += test::RecordsText(logic.UpdateResult().SortedList());
        logic.UpdateResult().Clear();
        auto end = proto::GAME_END_TYPE_NONE;
        for (std::int32_t i = 0; i < kStepsPerPill && end == proto::GAME_END_TYPE_NONE; ++i) {
            logic.OnFixedUpdate(0.02f);
            regen.OnFixedUpdate();
            ++step;
            if (!logic.UpdateResult().resultList.empty()) text += "@" + std::to_string(step) + "\n";
            end = drain();
            bool resting = true;
            for (const BlockPtr& b : logic.ListUseBlock()) resting = resting && (!b || b->blockState.MoveType() == MOVE::STOP);
            if (resting) break;
        }
        if (end != proto::GAME_END_TYPE_NONE) {
            text += "end " + std::to_string(static_cast<int>(end)) + "\n";
            break;
        }
    }
    text += "viruses " + std::to_string(logic.GetNumOfVirusesInMap()) + " steps " + std::to_string(step) + "\n";
    text += logic.MainCellDataToString();
    return text;
}

class RecordStreamGoldenTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(RecordStreamGoldenTest, DrainsWhatItDrainedBefore) {
    const PlayCase& c = GetParam();
    const std::string path = StagePath(c.stage);
    ASSERT_FALSE(path.empty()) << "TAVOR_SOURCE_DIR must name the source tree";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(test::MatchesGolden("records/" + c.stage + ".seed" + std::to_string(c.seed) + ".txt",
                                    PlayScript(bytes, c.seed)));
}

INSTANTIATE_TEST_SUITE_P(SampleStages, RecordStreamGoldenTest, ::testing::ValuesIn(PlayCases()), test::CaseName());

}  // namespace
}  // namespace tavor
