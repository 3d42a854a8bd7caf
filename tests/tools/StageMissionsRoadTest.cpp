// Stages with several mission targets played by the host's stage player over
// the development server: the mission panel shows a block per target, counts
// each down apart and holds the clear until every one is at zero; the play
// reaches its result (a clear with its stars only with every target down)
// and goes back to the lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "client/stage/StageSceneBuilder.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/PuxsGameMission.h"

namespace tavor {
namespace {

struct MissionStage {
    const char* stage;
    // The automatic placer wins this stage: it must end in a clear.
    bool clears;
};

void PrintTo(const MissionStage& c, std::ostream* out) { *out << c.stage; }

class StageMissionsRoadTest : public DevServerRoadFixture, public ::testing::WithParamInterface<MissionStage> {
protected:
    // The sample content as scripts/run serves it: the later chapters' maps.
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.contentFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    static PuxsGameMission* Panel() {
        StageSceneParts* parts = StageSceneParts::Current();
        PuxsPanelPlay* hud = parts ? parts->Panel() : nullptr;
        PuxsPanelMission* mission = hud ? hud->gameMission : nullptr;
        engine::GameObject* object = mission ? mission->MissionObject() : nullptr;
        return object ? object->GetComponent<PuxsGameMission>() : nullptr;
    }

    // The counts the stage's missions set their blocks to, in block order;
    // none for a stage with a kind of mission this does not count.
    static std::vector<std::int32_t> StageCounts(const MapInfo& map) {
        std::vector<std::int32_t> counts;
        for (const MapInfo::Mission& m : map.mission) {
            if (m.missionType == proto::MISSION_TYPE_ALL_VIRUS) {
                counts.push_back(map.mapVirusCount + map.regenVirusCount);
                continue;
            }
            if (m.missionType == proto::MISSION_TYPE_OPEN_DOOR) {
                std::int32_t doors = 0;
                for (const auto* grid : {&map.startMap, &map.regenMap})
                    for (const auto& column : *grid)
                        for (const MapInfo::Block& cell : column)
                            doors += cell.blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR ? 1 : 0;
                counts.push_back(doors);
                continue;
            }
            if (m.missionType != proto::MISSION_TYPE_SELECT_VIRUS && m.missionType != proto::MISSION_TYPE_SELECT_GIMMICK)
                return {};
            for (const MapInfo::MissionBlock& b : m.blockList)
                if (b.count != 0) counts.push_back(b.count < 0 ? 0 : b.count);
        }
        return counts;
    }
};

TEST_P(StageMissionsRoadTest, EachTargetCountsApartUntilThePlaysResult) {
    const MissionStage& c = GetParam();
    StartHost([&](ClientHostOptions& o) { o.stage = c.stage; });
    ASSERT_TRUE(ReachTheLobby());

    std::int32_t targets = 0;
    std::vector<std::int32_t> expected;
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> last;
    std::vector<bool> cleared;
    bool clearedEarly = false;
    int breaksSeen = 0;
    // A change that lowered one target and left another as it was.
    bool apartSeen = false;
    bool roseAgain = false;
    auto watch = [&] {
        PuxsGameMission* panel = Panel();
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        if (!panel || !play || !play->PuxMapData) return;
        std::vector<PuxGameMissionBlock*> blocks;
        for (PuxGameMissionBlock* b : panel->CurMissionBlocks())
            if (b && b->IsShown()) blocks.push_back(b);
        if (blocks.empty()) return;
        if (first.empty()) {
            targets = GlobalMaster::GetMissionCount(play->PuxMapData.get());
            expected = StageCounts(*play->PuxMapData);
            for (PuxGameMissionBlock* b : blocks) first.push_back(b->missionCount());
        }
        if (blocks.size() != first.size()) return;
        std::vector<std::int32_t> now;
        std::vector<bool> done;
        bool anyUp = false;
        for (PuxGameMissionBlock* b : blocks) {
            now.push_back(b->missionCount());
            done.push_back(b->IsCleared);
            anyUp = anyUp || b->missionCount() > 0;
        }
        if (!last.empty() && now != last) {
            ++breaksSeen;
            bool lowered = false, kept = false;
            for (std::size_t i = 0; i < now.size(); ++i) {
                lowered = lowered || now[i] < last[i];
                kept = kept || (now[i] == last[i] && now[i] > 0);
                roseAgain = roseAgain || now[i] > last[i];
            }
            apartSeen = apartSeen || (lowered && kept);
        }
        if (panel->IsMissionAllClear() && anyUp) clearedEarly = true;
        last = now;
        cleared = done;
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000, 0, watch)) << All();

    ASSERT_GE(targets, 2) << c.stage << " has several targets\n" << All();
    EXPECT_EQ(static_cast<std::int32_t>(first.size()), targets) << "a block per target";
    if (!expected.empty()) {
        EXPECT_EQ(first, expected) << "each block starts at its own target's count";
    }
    EXPECT_GE(breaksSeen, 2) << "the counts went down over several breaks\n" << All();
    EXPECT_FALSE(clearedEarly) << "the clear waits until every target is down\n" << All();
    EXPECT_TRUE(apartSeen) << "a break lowers its own target and leaves the others\n" << All();
    EXPECT_FALSE(roseAgain) << "no count goes up again\n" << All();
    // The play reaches its result: a clear only with every target down
    // (and its stars), any other end with a target still up.
    const std::string& outcome = host->Stage()->Outcome();
    if (c.clears) {
        EXPECT_EQ(outcome.rfind("cleared, ", 0), 0u) << outcome << "\n" << All();
    }
    ASSERT_TRUE(Logged("stage: GameEndSig sent (")) << All();
    EXPECT_TRUE(Logged("stage: result ")) << All();
    if (outcome.rfind("cleared, ", 0) == 0) {
        EXPECT_EQ(last, std::vector<std::int32_t>(first.size(), 0));
        EXPECT_EQ(cleared, std::vector<bool>(first.size(), true));
        EXPECT_GE(std::stoi(outcome.substr(9)), 1) << outcome;
    } else {
        EXPECT_NE(last, std::vector<std::int32_t>(first.size(), 0)) << outcome;
        EXPECT_FALSE(Logged("stage: GameEndSig sent (Clear)")) << All();
    }
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
    EXPECT_GE(server->Game()->Stats().gameResults, 1) << All();
}

// 1-45-0: a door and every virus; 1-5-0: red and blue viruses and bricks
// (its yellow virus counts for no target).
INSTANTIATE_TEST_SUITE_P(SampleStages, StageMissionsRoadTest,
                         ::testing::Values(MissionStage{"1-45-0", false}, MissionStage{"1-5-0", true}),
                         [](const auto& info) {
                             std::string name = info.param.stage;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return "Stage_" + name;
                         });

}  // namespace
}  // namespace tavor
