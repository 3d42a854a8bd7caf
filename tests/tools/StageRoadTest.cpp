// The whole stage road as scripts/run drives it, over the development
// server: the first lobby visit and its entry checks, the node tapped, the
// ready popup, the play, the clear result, and back in the lobby the clear
// replayed on the map (stars, the next node lit, the marker moved) before
// the entry checks run again; the server's counts and the host's verdict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class StageRoadTest : public DevServerRoadFixture {};

TEST_F(StageRoadTest, TheLobbyReplaysTheFirstClearThenRunsItsEntryChecks) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000)) << All();
    EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();

    const std::vector<std::string> checks = {
        "lobby: entry check CoRegisterCountResetTime", "lobby: entry check CheckLoginBonus",
        "lobby: entry check OnShowDrestleNotices", "lobby: entry check CoCheckBonusStageReadyPopup",
        "lobby: entry checks done"};
    std::vector<std::string> road = {"scene LobbyScene", "lobby: sequence OnFirstStart"};
    road.insert(road.end(), checks.begin(), checks.end());
    for (const char* line : {"stage: tapped the node of 1-1-0", "popup shown PopupStageReady",
                             "stage: start on PopupStageReady", "scene PuxsGameScene", "stage: result Clear, ",
                             "popup shown PopupGameResultClear",
                             "stage: exit on PopupGameResultClear", "scene LobbyScene", "stage: lobby replay: node 1-1-0 shows 3 stars",
                             "lobby: sequence OnStageClear", "stage: lobby replay: node 1-2-0 lit",
                             "stage: lobby replay: marker on 1-2-0"}) {
        road.emplace_back(line);
    }
    road.insert(road.end(), checks.begin(), checks.end());
    road.emplace_back("stage: lobby replay: entry checks done");
    EXPECT_EQ(FirstOutOfOrder(road), "") << All();
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
    // One sequence per visit.
    EXPECT_EQ(Count("lobby: sequence "), 2) << All();

    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 1);
    EXPECT_EQ(stats.gameStartPushes, 1);
    EXPECT_EQ(stats.pillSignals, host->Stage()->Pills());
    EXPECT_GT(stats.breakSignals, 0);
    EXPECT_EQ(stats.gameEndSignals, 1);
    EXPECT_EQ(stats.gameResults, 1);
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_NE(server->Summary().find("single: 1 rooms, 1 starts, " + std::to_string(host->Stage()->Pills()) + " pills"),
              std::string::npos)
        << server->Summary();
    host->Run();
    EXPECT_EQ(host->runFailure(), "") << All();
}

// A stage already cleared is no first clear: only the entry checks are
// waited for, and the run passes.
TEST_F(StageRoadTest, AReplayedStageWaitsOnlyForTheEntryChecks) {
    test::DevGameServerScript script;
    script.editLogin = ClearedFirstStage;
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000)) << All();
    EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();
    EXPECT_FALSE(Logged("stage: lobby replay: marker on")) << All();
    EXPECT_TRUE(Logged("stage: lobby replay: entry checks done")) << All();
}

}  // namespace
}  // namespace tavor
