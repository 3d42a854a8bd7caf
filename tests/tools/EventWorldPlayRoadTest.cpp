// The event world's road as a player takes it, over the development server:
// from the lobby the entry icon loads the world, the host's stage player
// taps node 1, starts it on the ready popup and plays it with the automatic
// placer; the clear result leads back to the world, which replays the play
// (node 1 cleared with its stars, node 2 lit, the marker on node 2). The
// reward the play reached is claimed from the progress panel. Past the
// event's finish a node's tap shows the finished notice and the world stays;
// past its close the closed notice leads a player without a ticket to the
// lobby.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "app/play/GlobalPlayInfo.h"
#include "client/stage/StageSceneBuilder.h"
#include "popups/events/PopupEventReward.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "support/DevGameServer.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "world/event/astrine/AstrineEventWorldStageBase.h"
#include "world/event/astrine/MainStarPieceRewardIconController.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldMyThumbnail.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

using State = MainStarPieceRewardIconController::State;

// The event finishes half an hour after the login and closes five minutes
// later.
constexpr std::int64_t kFinishMs = kNewYear2026Ms + 1'800'000;
constexpr std::int64_t kCloseMs = kFinishMs + 300'000;
constexpr std::int32_t kRewardCoins = 100;

devgame::StarPieceReward CoinReward(std::int32_t condition, std::int32_t coins) {
    devgame::StarPieceReward reward;
    reward.set_rewardcondition(condition);
    devgame::ItemData* item = reward.add_itemdatalist();
    item->set_itemtype(devgame::ITEM_TYPE_COIN);
    item->set_itemid(devgame::ITEM_CODE_NONE);
    item->set_quantity(coins);
    return reward;
}

class EventWorldPlayRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        DevServerRoadFixture::SetUp();
        server->Game()->SetClockMilliseconds([] { return kNewYear2026Ms; });
        test::DevGameServerScript script;
        script.richEventFinishAtMs = kFinishMs;
        script.richEventCloseAtMs = kCloseMs;
        // The first piece (any clear) reaches the first reward.
        script.richEventMainRewards = {CoinReward(1, kRewardCoins), CoinReward(10, 500)};
        server->Game()->SetScript(script);
    }

    static AstrineEventWorld* World() { return engine::FindObjectOfType<AstrineEventWorld>(); }
    static AstrineEventProgressInfo* Panel() {
        UIManager* manager = UIManager::GetInstance();
        return manager ? manager->GetUI<AstrineEventProgressInfo>() : nullptr;
    }
    static bool InTheWorld() {
        SceneLoader* loader = SceneLoader::GetInstance();
        return loader && !loader->IsLoading() &&
               loader->CurrentScene() == SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld) && World() &&
               !Global::Inst().Indicator().IsShow();
    }
    static std::optional<std::int64_t> ClientNowMs() {
        const auto now = Global::Inst().ServerClock();
        if (!now) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(now->time_since_epoch()).count();
    }
    static void TapNode(int main) {
        WorldStageBase* node = World()->FindStageBase(main);
        ASSERT_NE(node, nullptr);
        const engine::Camera* cam = World()->WorldCamera()->GetComponent<engine::Camera>();
        const engine::Vector3 at = cam->WorldToScreenPoint(node->transform().position());
        auto& input = engine::Engine::Instance().input();
        input.InjectPointer({engine::PointerPhase::Down, 0, at.x, at.y});
        input.InjectPointer({engine::PointerPhase::Up, 0, at.x, at.y});
    }
    // Two-second frames until the client's server clock is past `ms`.
    bool RunPast(std::int64_t ms) {
        return RunUntil([ms] { return ClientNowMs() && *ClientNowMs() > ms; }, 2000, 2.0);
    }
    static GlobalMyInfo* My() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
};

TEST_F(EventWorldPlayRoadTest, ANodePlayedFromTheWorldReplaysThereThenTheRewardIsClaimedAndTheEventEnds) {
    StartHost([](ClientHostOptions& o) { o.stage = "6-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000)) << All();
    EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();
    ASSERT_EQ(host->Stage()->Outcome().rfind("cleared, ", 0), 0u) << host->Stage()->Outcome() << "\n" << All();
    EXPECT_EQ(FirstOutOfOrder({"event world: loading AstrineEventWorld", "stage: tapped the event entry icon",
                               "stage: tapped the node of 6-1-0", "popup shown PopupStageReady",
                               "stage: start on PopupStageReady", "scene PuxsGameScene", "stage: result Clear, ",
                               "stage: exit on PopupGameResultClear", "stage: world replay: node 6-1-0 cleared, ",
                               "stage: world replay: node 6-2-0 lit", "stage: world replay: marker on 6-2-0",
                               "stage: back in the event world"}),
              "")
        << All();
    ASSERT_TRUE(InTheWorld()) << All();
    ASSERT_LT(*ClientNowMs(), kFinishMs) << "the play took the whole event";
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.richStageClears, 1);
    EXPECT_EQ(stats.gameResults, 1);
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_EQ(World()->MyThumbnail()->Stage(), World()->FindStageBase(2));
    EXPECT_EQ(World()->CurrentStageMainIndex(), 2);

    // The panel reads the server's pieces: the first reward to collect.
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(RunUntil([] { return !Panel()->IsInitializing() && !Panel()->RewardIcons().empty(); }, 400))
        << All();
    MainStarPieceRewardIconController* icon = Panel()->RewardIcons()[0].Get();
    ASSERT_TRUE(RunUntil([icon] { return icon->state() == State::On; }, 400)) << All();
    const std::int64_t coins = My()->coins.Value();
    ASSERT_TRUE(icon->_button->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventReward>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupEventReward>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return My()->coins.Value() == coins + kRewardCoins; }, 400)) << All();
    ASSERT_TRUE(RunUntil([icon] { return icon->state() == State::Checked; }, 40)) << All();
    EXPECT_EQ(server->Game()->Stats().starPieceRewardsGiven, 1);

    // Past the finish the next node only tells so; the world stays.
    ASSERT_TRUE(RunPast(kFinishMs)) << All();
    ASSERT_TRUE(InTheWorld()) << All();
    TapNode(2);
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupMsgBox>()->messageText->text,
              "The event has finished. Its stages can no longer be played, but rewards you have earned can still "
              "be collected.");
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();
    RunUntil([] { return false; }, 10);
    EXPECT_TRUE(InTheWorld());
    EXPECT_EQ(server->Game()->Stats().singleRooms, 1) << "no play after the finish";

    // Past the close a player without a ticket is sent to the lobby.
    ASSERT_TRUE(RunPast(kCloseMs)) << All();
    TapNode(2);
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupMsgBox>()->messageText->text,
              "The event has closed. Only players with an admission ticket can still enter.");
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(ReachTheLobby(2)) << All();
    EXPECT_EQ(server->Game()->Stats().singleRooms, 1);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

// Giving up a node's play from the pause menu's main button leaves the room
// and loads the event world again.
TEST_F(EventWorldPlayRoadTest, ThePauseMenusMainLoadsTheWorldAgain) {
    StartHost([](ClientHostOptions& o) { o.stage = "6-1-0"; });
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(PlayThenStop());
    StageSceneParts* parts = StageSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(parts->Panel()->btnPause && parts->Panel()->btnPause->Click());
    PopupPauseMenu* menu = WaitForTop<PopupPauseMenu>(200);
    ASSERT_NE(menu, nullptr) << All();
    ASSERT_FALSE(InTheWorld());
    ASSERT_TRUE(menu->btnMain && menu->btnMain->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().roomsLeft == 1; }, 400)) << All();
    EXPECT_EQ(Global::Inst().PlayInfo()->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    ASSERT_TRUE(RunUntil([] { return InTheWorld(); }, 4000)) << All();
    EXPECT_EQ(server->Game()->Stats().richStageClears, 0);
    EXPECT_EQ(Count("popup shown PopupMsgErrorBox"), 0) << All();
}

}  // namespace
}  // namespace tavor
