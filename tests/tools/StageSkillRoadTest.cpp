// The doctor's skill in a single-player stage as a player meets it, over the
// development server: the host's stage player taps the skill button once
// the gauge is full, the skill's cut-in plays and lets the game go on, and
// the skill breaks on the board the cells its row says. Stage 1-1-0 with the
// new player's doctor Dr01 (its gauge made small, so that it fills in the
// stage's few pills): skill 1001 (ARemoveLineWidth) at rank 1 breaks the one
// lowermost line that holds blocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ClientHost.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "StageSkillPress.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "client/stage/StageSceneBuilder.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;

// Dr01's gauge at rank 1, small enough to fill in the stage's first breaks.
constexpr int kQuickGauge = 4;

class StageSkillRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        EditMasterTable("table-06.json", [](nlohmann::json& table) {
            for (auto& [key, row] : table["skillPointBaseData"].items())
                if (row["spNo"] == 10 && row["characterRank"] == 1) row["skillPointMax"] = kQuickGauge;
        });
    }
    void StartServer() {
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    // Dr01's rank-1 skill row (skill 101, level 1) made another skill, in
    // the copy EditMasterTable serves.
    void GiveDoctorSkill(int rewardType) {
        const std::filesystem::path file = serverOptions.masterFolder / "table-05.json";
        nlohmann::json table;
        {
            std::ifstream in(file);
            table = nlohmann::json::parse(in);
        }
        for (auto& [key, row] : table["skillBaseData"].items())
            if (row["skillNo"] == 101 && row["level"] == 1) row["rewardType"] = rewardType;
        std::ofstream(file) << table.dump();
    }
    // Stage 1-1-0 from the lobby, up to the first skill played out.
    void PlayToTheFirstSkill(const StageSkillPress::Use*& use) {
        StartServer();
        StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([&] { return FirstUse() != nullptr || (host->Stage() && host->Stage()->Done()); }, 40000))
            << All();
        use = FirstUse();
        ASSERT_NE(use, nullptr) << "the gauge never filled, or the skill never played out\n" << All();
    }
    const StageSkillPress::Use* FirstUse() const {
        const StagePlayer* stage = host->Stage();
        if (!stage) return nullptr;
        for (const auto& use : stage->SkillPress().Uses())
            if (use.done) return &use;
        return nullptr;
    }
};

// The cells of the lowest row that held blocks a skill can break before
// the tap (the blocks no skill breaks stay, and do not make a line).
std::vector<Cell> LowermostLine(const std::set<Cell>& before) {
    std::vector<Cell> line;
    if (before.empty()) return line;
    const std::int32_t row =
        std::min_element(before.begin(), before.end(), [](Cell a, Cell b) { return a.second < b.second; })->second;
    for (const Cell& c : before)
        if (c.second == row) line.push_back(c);
    return line;
}

TEST_F(StageSkillRoadTest, ADoctorsSkillPlaysItsCutInAndBreaksTheLineItsRowSays) {
    const StageSkillPress::Use* use = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheFirstSkill(use));

    // The scene built its cut-in, and the cut-in took the player's doctor.
    const PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
    ASSERT_NE(cutIn, nullptr) << All();
    EXPECT_EQ(cutIn->CurrentCharacter(), proto::CHARACTER_CODE_DR_01);
    EXPECT_TRUE(use->cutInStarted);
    EXPECT_TRUE(use->cutInEnded);

    // The board lost exactly the lowermost line of blocks it held at the tap.
    EXPECT_EQ(use->skill, "1001 ARemoveLineWidth");
    const std::vector<Cell> line = LowermostLine(use->breakable);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(std::vector<Cell>(use->broken.begin(), use->broken.end()), line) << All();
    const std::string count = std::to_string(line.size()) + (line.size() == 1 ? " cell broken" : " cells broken");
    EXPECT_EQ(FirstOutOfOrder({"state Play", "stage: tapped the skill button", "state Skill",
                               "stage: skill cut-in started", "skill task BreakLowermostHLine (1001)",
                               "stage: skill cut-in ended",
                               "skill 1001 ARemoveLineWidth after pill " + std::to_string(use->afterPill) + ": " + count}),
              "")
        << All();

    // The play goes on to its end; the server heard the skill's start and
    // end once per use.
    ASSERT_TRUE(RunUntil([&] { return host->Stage()->Done(); }, 40000)) << All();
    const auto uses = static_cast<int>(
        std::count_if(host->Stage()->SkillPress().Uses().begin(), host->Stage()->SkillPress().Uses().end(),
                      [](const StageSkillPress::Use& u) { return u.cutInEnded; }));
    EXPECT_EQ(server->Game()->Stats().skillSignals, 2 * uses) << All();
    EXPECT_EQ(Count("stage: tapped the skill button"), static_cast<int>(host->Stage()->SkillPress().Uses().size()));
    EXPECT_FALSE(Logged("stage: the skill did not end in time")) << All();
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
}

// The aim skill 1023: the aim mark shows over the cut-in, the player's tap
// fires it, and the 3 by 3 area around the cell under the mark breaks.
TEST_F(StageSkillRoadTest, TheAimSkillShowsItsMarkAndBreaksAroundTheCellUnderIt) {
    GiveDoctorSkill(1023);
    const StageSkillPress::Use* use = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheFirstSkill(use));
    EXPECT_EQ(use->skill, "1023 ARemoveAimMarkBlock");
    EXPECT_TRUE(use->aimMarkShown) << All();
    EXPECT_TRUE(use->targetTapped) << All();
    ASSERT_TRUE(use->markCell) << All();
    std::vector<Cell> area;
    for (const Cell& c : use->breakableAtTarget)
        if (std::abs(c.first - use->markCell->first) <= 1 && std::abs(c.second - use->markCell->second) <= 1)
            area.push_back(c);
    std::string cells;
    for (const Cell& c : use->breakableAtTarget) cells += " " + std::to_string(c.first) + "," + std::to_string(c.second);
    ASSERT_FALSE(area.empty()) << "the mark over " << use->markCell->first << "," << use->markCell->second
                               << " rests over no block a skill can break:" << cells << "\n"
                               << All();
    EXPECT_EQ(std::vector<Cell>(use->broken.begin(), use->broken.end()), area) << All();
    EXPECT_EQ(FirstOutOfOrder({"stage: tapped the skill button", "skill task AimObject (1023)",
                               "stage: tapped the skill's target", "skill 1023 ARemoveAimMarkBlock after pill"}),
              "")
        << All();
    // Each aim paused the server's clock and its shot resumed it.
    EXPECT_TRUE(RunUntil([&] { return host->Stage()->Done(); }, 40000)) << All();
    EXPECT_EQ(server->Game()->Stats().pauseSignals, 2 * Count("stage: tapped the skill's target")) << All();
}

}  // namespace
}  // namespace tavor
