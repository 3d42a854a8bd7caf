// The sample stages under resources/stages as a set: together they hold
// every block kind and status the board has a view for, and each one with a
// board plays to its end under the automatic placer, on the rules alone and
// through the board controller.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TavorSourceDir.h"
#include "PlayRunner.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "proto/messages/EnumNames.h"
#include "rules/map/MapInfoParser.h"

namespace tavor {
namespace {

std::filesystem::path StageDir() {
    const char* root = TAVOR_SOURCE_DIR;
    return root ? std::filesystem::path(root) / "resources" / "stages" : std::filesystem::path();
}

// The file names of every sample stage, in name order.
std::vector<std::string> SampleStages() {
    std::vector<std::string> names;
    if (StageDir().empty()) return names;
    for (const auto& entry : std::filesystem::directory_iterator(StageDir())) {
        if (entry.path().extension() == ".map") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> StageBytes(const std::string& name) {
    std::ifstream in(StageDir() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The block kinds and statuses a stage brings onto its board: its start and
// reserve cells, and the footprints the rules place as big coins and
// asteroids.
struct StageKinds {
    std::set<proto::BlockType> blocks;
    std::set<proto::BlockStatus> statuses;

    void Add(const MapGrid<MapInfo::Block>& grid) {
        for (const auto& column : grid) {
            for (const MapInfo::Block& b : column) {
                blocks.insert(b.blockType);
                if (!b.statusInfoList) continue;
                for (const MapInfo::BlockStatusInfo& s : *b.statusInfoList) statuses.insert(s.status);
            }
        }
    }
    void Add(const MapInfo& map) {
        Add(map.startMap);
        Add(map.regenMap);
        if (!map.bigCoin.empty()) blocks.insert(proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
        if (!map.specialAsteroid.empty()) blocks.insert(proto::BLOCK_TYPE_SPECIAL_ASTEROID);
    }
};

TEST(SampleStageSet, HoldsEveryKindAndStatusThePiecesShow) {
    const std::vector<std::string> names = SampleStages();
    ASSERT_FALSE(names.empty()) << "TAVOR_SOURCE_DIR must name the source tree";
    StageKinds kinds;
    for (const std::string& name : names) {
        const auto map = MapInfoParser::ReadMap(StageBytes(name));
        ASSERT_TRUE(map) << name << ": " << map.Error().Describe();
        kinds.Add(map.Value());
    }
    // Launched pills are two-cell pills in every play; every other kind a
    // view is made for has to lie on some sample board.
    std::string missing;
    for (const auto& [type, view] : PuxGameBlockResource::BLOCK_TYPE_MAP()) {
        if (type == proto::BLOCK_TYPE_NONE || type == proto::BLOCK_TYPE_PILL_TWO) continue;
        if (!kinds.blocks.contains(type)) missing += " " + EnumName(type);
    }
    for (const auto& [status, view] : PuxGameBlockResource::BLOCK_STATUS_TYPE_MAP()) {
        if (!kinds.statuses.contains(status)) missing += " " + EnumName(status);
    }
    EXPECT_EQ(missing, "") << "no sample stage holds these kinds";
}

// Each sample stage with a board, on the rules alone and through the board
// controller. The smallest sample has no board; the play tool refuses it
// (its golden output keeps the message).
struct StagePlay {
    std::string stage;
    bool board = false;
    friend void PrintTo(const StagePlay& row, std::ostream* os) {
        *os << row.stage << (row.board ? " on the board" : " on the rules");
    }
};

std::vector<StagePlay> StagePlays() {
    std::vector<StagePlay> plays;
    for (const std::string& name : SampleStages()) {
        if (name == "smallest.map") continue;
        plays.push_back({name, false});
        // The random layout plays to its time limit, frame by frame on the
        // board: too slow for a sanitizer run; the play tool's tests play
        // it on the rules.
        if (name != "random-layout.map") plays.push_back({name, true});
    }
    return plays;
}

class SampleStagePlay : public ::testing::TestWithParam<StagePlay> {};

TEST(SampleStageSet, HoldsStagesWithABoard) {
    EXPECT_FALSE(StagePlays().empty()) << "TAVOR_SOURCE_DIR must name the source tree";
}

TEST_P(SampleStagePlay, PlaysToItsEnd) {
    const StagePlay& p = GetParam();
    play::PlayOptions options;
    options.board = p.board;
    options.printBoards = false;
    const play::PlayRun run = play::RunStage(StageBytes(p.stage), options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_NE(run.outcome.result, play::PlayResultType::Unfinished) << run.outcome.reason;
    EXPECT_GT(run.outcome.pills, 0);
}

// The stage that holds every kind is there to show them: its sample play
// (the automatic placer through the board and its piece views, seed 1) hits
// a piece of every kind and every status of its start layout.
TEST(SampleStageSet, TheEveryKindSamplePlayHitsEveryKindItHolds) {
    play::PlayOptions options;
    options.board = true;
    options.printBoards = false;
    const play::PlayRun run = play::RunStage(StageBytes("every-kind.map"), options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_FALSE(run.outcome.startKinds.empty());
    std::string missed;
    for (const proto::BlockType kind : run.outcome.startKinds)
        if (!run.outcome.hitStartKinds.contains(kind)) missed += " " + EnumName(kind);
    for (const proto::BlockStatus status : run.outcome.startStatuses)
        if (!run.outcome.hitStartStatuses.contains(status)) missed += " " + EnumName(status);
    EXPECT_EQ(missed, "") << "never hit in the sample play";
    EXPECT_GE(run.outcome.startKinds.size(), 20u);
}

std::string PlayName(const ::testing::TestParamInfo<StagePlay>& info) {
    std::string name = info.param.stage.substr(0, info.param.stage.size() - 4);
    std::replace(name.begin(), name.end(), '-', '_');
    return name + (info.param.board ? "_board" : "_rules");
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleStagePlay, ::testing::ValuesIn(StagePlays()), PlayName);

}  // namespace
}  // namespace tavor
