// Every stage of the development server's sample master data, one by one,
// as the run command plays it: the server starts the player where the stage
// is open to it (--start-at: the bonus stage after a first clear, an event
// stage's round after the rounds before it, an event-world stage after the
// world's stages before it); the host reaches it as a player would (the
// lobby's node or ready popup, the event-stage icon and the round's button,
// the event world's node), plays it with the automatic placer to the
// server's result and goes back: to the lobby, or to the event world for
// its stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "EventStageTaps.h"
#include "StagePlayer.h"

namespace tavor {
namespace {

// The map keys of the sample master data, in its order.
std::vector<std::string> SampleStageIds() {
    std::ifstream in(std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/master/maps.json");
    const nlohmann::json maps = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> ids;
    if (!maps.is_object() || !maps.contains("maps") || !maps["maps"].is_array()) return ids;
    for (const auto& row : maps["maps"])
        if (row.is_object() && row.contains("key") && row["key"].is_string()) ids.push_back(row["key"]);
    return ids;
}

bool IsEventStage(const std::string& id) { return id.rfind("5-", 0) == 0; }
bool IsEventWorld(const std::string& id) { return id.rfind("6-", 0) == 0; }

// A result the server answered: a clear or an end type, with its score.
bool IsAResult(const std::string& outcome) {
    return outcome.rfind("cleared, ", 0) == 0 || outcome.find(", score ") != std::string::npos;
}

class EverySampleStageRoadTest : public DevServerRoadFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        const std::string& id = GetParam();
        if (IsEventStage(id) || IsEventWorld(id) || id.rfind("7-", 0) == 0) serverOptions.startAt = id;
        serverOptions.eventsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/events.json";
        // The later chapters' maps, as the run command serves them.
        serverOptions.contentFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        // A player in the event's rounds has seen its story.
        if (IsEventStage(id)) serverOptions.tutorialsDone = {21000};
        DevServerRoadFixture::SetUp();
    }
    void UseEventStageTaps(const std::string& stage) { WriteTaps(EventStageTaps(stage)); }
};

TEST_P(EverySampleStageRoadTest, IsPlayedToItsResultAndBack) {
    const std::string id = GetParam();
    if (IsEventStage(id)) UseEventStageTaps(id);
    StartHost([&](ClientHostOptions& o) { o.stage = id; });
    ASSERT_TRUE(ReachTheLobby());
    // Bounded by 2000 s of game time (and a minute of wall time): a stage
    // that freezes fails here.
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000))
        << id << " did not end\n" << All();
    const std::string outcome = host->Stage()->Outcome();
    EXPECT_TRUE(IsAResult(outcome)) << id << ": " << outcome << "\n" << All();
    EXPECT_TRUE(Logged("stage: result ")) << All();
    EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();
    if (IsEventWorld(id)) {
        EXPECT_TRUE(Logged("stage: back in the event world")) << All();
    } else {
        EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
    }
    if (IsEventStage(id)) {
        EXPECT_TRUE(Logged("stage: event-stage popup: " + id)) << All();
        EXPECT_TRUE(Logged("taps done")) << All();
    }
}

INSTANTIATE_TEST_SUITE_P(SampleMasterData, EverySampleStageRoadTest, ::testing::ValuesIn(SampleStageIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = "Stage_" + info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tavor
