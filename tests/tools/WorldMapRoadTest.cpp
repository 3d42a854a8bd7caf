// The lobby's world map over the development server, as a player uses it: a
// player who has cleared 1-1-0 sees chapter 1 with its coin and the
// question box above 1-3-0, taps the coin (the server pays its own value),
// drags the map, lets a fling run out at the chapter's end and pulls on
// into chapter 2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "support/DevGameServer.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {
namespace {

class WorldMapRoadTest : public DevServerRoadFixture {
protected:
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    static LobbyWorldMap* Map() { return World() ? World()->worldMap : nullptr; }
    static LobbyChapter* Chapter() { return Map() ? Map()->CurrentChapter() : nullptr; }
    static float ChapterX() { return Chapter()->transform().position().x; }
    static bool TakesTaps() {
        return World() && World()->IsOpenedDrestleNotice() && Chapter() && Chapter()->IsInitComplete();
    }

    // A player who has cleared 1-1-0 with three stars, the question box
    // on 1-3-0.
    void StartPlayer() {
        test::DevGameServerScript script;
        script.questionBoxStage = "1-3-0";
        script.editLogin = ClearedFirstStage;
        server->Game()->SetScript(script);
        StartHost();
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();
    }
};

TEST_F(WorldMapRoadTest, APlayerCollectsACoinSeesTheQuestionBoxDragsFlingsAndPullsIntoTheNextChapter) {
    StartPlayer();
    ASSERT_EQ(Chapter()->ChapterNumber(), 1);
    EXPECT_TRUE(Logged("world map: chapter 1 shown")) << All();
    EXPECT_TRUE(Logged("lobby node 1-1-0: Cleared")) << All();
    EXPECT_TRUE(Logged("lobby node 1-2-0: Current")) << All();

    // The question box stands above its stage's node.
    ASSERT_TRUE(RunUntil([] { return World()->LiveQuestionBox() && World()->LiveQuestionBox()->gameObject().activeSelf(); },
                         400))
        << All();
    EXPECT_GE(server->Game()->Stats().stageEventRefreshes, 1);
    LobbyStageBase* boxed = Chapter()->GetStageBase("1-3-0");
    ASSERT_NE(boxed, nullptr);
    const engine::Vector3 above = boxed->transform().position() + engine::Vector3{0, 100, 0};
    const engine::Vector3 marker = World()->LiveQuestionBox()->transform().position();
    EXPECT_NEAR(marker.x, above.x, 0.01);
    EXPECT_NEAR(marker.y, above.y, 0.01);

    // The coin of the cleared stage: a tap collects it at the server's value.
    LobbyCoin* coin = Chapter()->GetLobbyCoin(1);
    ASSERT_NE(coin, nullptr) << All();
    ASSERT_NE(coin->button, nullptr);
    const std::int32_t before = MyInfo()->coins.Value();
    ASSERT_TRUE(coin->button->Click());
    ASSERT_TRUE(RunUntil([&] { return MyInfo()->coins.Value() == before + 10; }, 400)) << All();
    EXPECT_EQ(MyInfo()->singleGameInfo.worldCoin & 1, 1);
    EXPECT_EQ(server->Game()->Stats().worldCoinsCredited, 10);
    EXPECT_EQ(Chapter()->GetLobbyCoin(1), nullptr) << "the collected coin left the map";

    // A slow drag to the left moves the map with the finger (past the
    // first 10 pixels, where the drag begins), and a little on after it.
    LobbyWorldMapDragging* dragging = Map()->Dragging();
    const auto settled = [&] { return std::abs(dragging->softDragValue) < 1; };
    const float x0 = ChapterX();
    Drag(600, 500, 10);
    ASSERT_TRUE(RunUntil(settled, 600)) << All();
    EXPECT_GE(x0 - ChapterX(), 89.5) << All();
    EXPECT_LT(x0 - ChapterX(), 150) << All();

    // Fast ones leave a fling that goes on after the finger lifts and runs
    // out at the chapter's right end, without switching chapter.
    bool flung = false;
    for (int i = 0; i < 10 && ChapterX() > Chapter()->endXPos + 0.5; ++i) {
        Drag(700, 400, 2);
        const float lifted = ChapterX();
        ASSERT_TRUE(RunUntil(settled, 600)) << All();
        flung = flung || ChapterX() < lifted - 1;
        EXPECT_GE(ChapterX(), Chapter()->endXPos - 0.5);
        EXPECT_EQ(Chapter()->ChapterNumber(), 1) << "a fling never switches chapter";
    }
    EXPECT_TRUE(flung) << "the map moved on after the finger lifted";
    EXPECT_NEAR(ChapterX(), Chapter()->endXPos, 0.5);

    // At the end, pulling on past 50 opens chapter 2 from the built-in world.
    Drag(600, 500, 4);
    ASSERT_TRUE(RunUntil([] { return Chapter() && Chapter()->ChapterNumber() == 2 && !Map()->Dragging()->bLoadingChapter; },
                         600))
        << All();
    EXPECT_TRUE(Logged("world map: chapter 2 shown")) << All();
    EXPECT_TRUE(Logged("lobby node 1-21-0: ")) << All();
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
