// The single-player game scene as the client assembly builds it, over the
// development server: entered from the lobby with a chosen stage, its field
// opens the stage's room, takes the server's map, readies the board and the
// display and reaches Play once the server's start push arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClientHost.h"
#include "StagePlayer.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"
#include "client/scenes/StageSceneBuilder.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/field/PuxsGameField.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class StageSceneRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }

    // The stage the ready popup would set, then the scene switch.
    void EnterStage(const std::string& id) {
        MapInfo chosen;
        chosen.id = id;
        auto map = std::make_shared<MapInfo>(chosen);
        auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
        ASSERT_NE(myInfo, nullptr);
        myInfo->singleGameInfo.selectedMapInfo = map;
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        ASSERT_NE(play, nullptr);
        play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        play->PuxMapData = map;
        Global::Inst().Scene().GoToScene(SCENE_TYPE::PuxsGameScene);
    }
    GameState State() const { return Global::Inst().PlayInfo()->gameState.Value(); }

    std::optional<DevServer> server;
};

TEST_F(StageSceneRoadTest, TheSceneTakesTheServersMapAndReachesPlay) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EnterStage("1-2-0");
    ASSERT_TRUE(RunUntil([] { return StageSceneParts::Current() != nullptr; }, 400)) << All();
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::Play; }, 2000)) << All();
    StageSceneParts* parts = StageSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    GlobalPlayInfo* play = Global::Inst().PlayInfo();
    ASSERT_TRUE(play->PuxMapData);
    EXPECT_EQ(play->PuxMapData->title, "Second steps") << "the server's map replaced the chosen one";
    EXPECT_TRUE(parts->Field()->OnGameReadyRes());
    EXPECT_GT(parts->Board()->gameLogic.GetNumOfVirusesInMap(), 0);
    EXPECT_EQ(server->Game()->Stats().gameReadyMessages, 1);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
    for (const char* state : {"state WaitingRoom", "state MissionCheck", "state CountDown", "state Play"})
        EXPECT_TRUE(Logged(state)) << state << "\n" << All();
}

// The host's --stage: from the lobby into the stage, each pill dragged to the
// placer's choice through the board's touch input, until GameEndSig is out.
TEST_F(StageSceneRoadTest, TheHostsStagePlayerPlaysTheStageToItsEnd) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 20000)) << All();
    EXPECT_TRUE(Logged("stage: entering 1-1-0")) << All();
    EXPECT_TRUE(Logged("scene PuxsGameScene")) << All();
    EXPECT_GT(host->Stage()->Pills(), 0);
    EXPECT_EQ(Count("pill 1: column"), 1) << All();
    EXPECT_TRUE(Logged("stage: GameEndSig sent (")) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().gameEndSignals >= 1; }, 400)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.singleRooms, 1);
    EXPECT_EQ(stats.pillSignals, host->Stage()->Pills()) << server->Summary();
}

}  // namespace
}  // namespace tavor
