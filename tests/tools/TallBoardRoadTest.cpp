// A stage whose board is taller than the play area's fixed-size board (the
// sample's 16-row stage 1-6-0), played by the host's stage player over the
// development server: the board is raised so that its launcher and entry
// row stay on the canvas, every pill is launched and dragged to its cell,
// and the play reaches its end, its result and the lobby.
#include <gtest/gtest.h>

#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "client/stage/StageSceneBuilder.h"

namespace tavor {
namespace {

class TallBoardRoadTest : public DevServerRoadFixture {};

TEST_F(TallBoardRoadTest, ASixteenRowStageLaunchesItsPillsAndPlaysToItsEnd) {
    StartHost([](ClientHostOptions& o) { o.stage = "1-6-0"; });
    ASSERT_TRUE(ReachTheLobby());

    std::int32_t height = 0;
    float launcherY = -1.0f;
    float entryRowY = -1.0f;
    auto watch = [&] {
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        StageSceneParts* parts = StageSceneParts::Current();
        if (!parts || !play || !play->PuxMapData || height != 0 || !parts->Launcher()) return;
        if (play->PuxMapData->height <= 0) return;
        height = play->PuxMapData->height;
        launcherY = parts->LauncherPoint().y;
        entryRowY = parts->CellCentre(0.0f, 0.0f).y;
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000, 0, watch)) << All();

    EXPECT_EQ(height, 16) << All();
    const float screen = static_cast<float>(PuxPlayFieldLayout::kScreenPixels);
    EXPECT_GT(launcherY, 0.0f) << "the launcher lies on the canvas";
    EXPECT_LT(launcherY, screen);
    EXPECT_GT(entryRowY, launcherY) << "the entry row lies above the launcher";
    EXPECT_LT(entryRowY, screen);

    // Every pill the host dragged left the launcher and was reported.
    const std::int32_t pills = host->Stage()->Pills();
    EXPECT_GE(pills, 2) << All();
    const auto& stats = server->Game()->Stats();
    EXPECT_EQ(stats.pillSignals, pills) << All();
    EXPECT_GE(stats.breakSignals, 1) << All();

    // The play's end: sent, answered and left for the lobby.
    EXPECT_EQ(stats.gameEndSignals, 1) << All();
    EXPECT_EQ(stats.gameResults, 1) << All();
    EXPECT_TRUE(Logged("stage: result ")) << All();
    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared, ", 0), 0u) << host->Stage()->Outcome() << "\n" << All();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
}

}  // namespace
}  // namespace tavor
