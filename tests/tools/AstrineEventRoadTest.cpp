// The Astrine event world's own pieces in the running client, over the
// development server with the event's answers scripted: the world loads
// from the lobby (as its entry icon loads it) with the progress panel over
// it. The panel shows the player's star pieces from the server's answer:
// rewards at 10, 30 and 50 with 30 pieces and the first taken read
// collected, to collect and not reached, the bar at 30 / 50 x 0.97. A claim
// the server refuses shows the server's code and the reward stays to
// collect; an accepted claim sends {"AstrineEvent", 0, 30}, shows the reward
// popup, credits the coins once it is closed and 0.33 s later the icon
// reads collected. The hint button opens the world's hint. Every node asks
// for the event state; a tap on a locked stage does nothing, a tap on stage
// 1 opens its ready popup. Back in the lobby the panel is hidden.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "popups/events/PopupEventReward.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "settings/tutorial/PopupTutorial.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "world/event/astrine/AstrineEventWorldScene.h"
#include "world/event/astrine/AstrineEventWorldStageBase.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldMyThumbnail.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

using State = MainStarPieceRewardIconController::State;

constexpr devgame::ErrorCode kRefusal = devgame::RICH_EVENT_INVALID_RESULT;

// The event's answers, on the server's thread.
struct EventScript {
    std::mutex mutex;
    devgame::RichEventInfoRes info;
    int infoAsks = 0;
    std::vector<devgame::ReceiveStarPieceRewardReq> claims;
    int refusals = 1;  // the first claims refused
};

class AstrineEventRoadTest : public LoginRoadFixture {
protected:
    // Rewards at 10, 30 and 50 coins x10, 30 pieces, the first taken.
    void ScriptEventAnswers(DevServer& server) {
        auto& info = events->info;
        info.set_eventid("AstrineEvent");
        info.set_currentusermainstarpiece(30);
        for (int condition : {10, 30, 50}) {
            auto* reward = info.add_mainstarpiecerewardlist();
            reward->set_rewardcondition(condition);
            reward->set_received(condition == 10);
            auto* coins = reward->add_itemdatalist();
            coins->set_itemtype(devgame::ITEM_TYPE_COIN);
            coins->set_itemid(devgame::ITEM_CODE_MONEY);
            coins->set_quantity(condition * 10);
        }
        info.set_currentuserbonusstarpiece(2);
        info.add_bonusstarpiecerewardlist()->set_rewardcondition(5);
        info.add_bonusstarpiecerewardlist()->set_rewardcondition(8);
        test::DevGameServerScript script;
        script.answerFirst = [e = events](test::LoopbackFramePeer& peer, test::LoopbackFramePeer::ConnectionId id,
                                          const Skarn::Network::InternalPacket& frame) {
            if (test::frames::Is<devgame::RichEventInfoReq>(frame)) {
                std::lock_guard lock(e->mutex);
                ++e->infoAsks;
                peer.Reply(id, frame, e->info);
                return true;
            }
            if (test::frames::Is<devgame::ReceiveStarPieceRewardReq>(frame)) {
                devgame::ReceiveStarPieceRewardRes res;
                std::lock_guard lock(e->mutex);
                const auto claim = test::frames::BodyOf<devgame::ReceiveStarPieceRewardReq>(frame);
                if (claim) e->claims.push_back(*claim);
                if (e->refusals > 0) {
                    --e->refusals;
                    res.set_error(kRefusal);
                } else if (claim) {
                    for (auto& reward : *e->info.mutable_mainstarpiecerewardlist()) {
                        if (reward.rewardcondition() == claim->rewardcondition()) reward.set_received(true);
                    }
                }
                peer.Reply(id, frame, res);
                return true;
            }
            return false;
        };
        server.Game()->SetScript(script);
    }

    static AstrineEventWorldScene* Scene() { return engine::FindObjectOfType<AstrineEventWorldScene>(); }
    static AstrineEventWorld* World() { return engine::FindObjectOfType<AstrineEventWorld>(); }
    static AstrineEventWorldStageBase* Node(int main) {
        return World() ? dynamic_cast<AstrineEventWorldStageBase*>(World()->FindStageBase(main)) : nullptr;
    }
    static AstrineEventProgressInfo* Panel() {
        UIManager* manager = UIManager::GetInstance();
        return manager ? manager->GetUI<AstrineEventProgressInfo>() : nullptr;
    }
    static bool WorldReady() {
        return Scene() != nullptr && Scene()->Initialized() && !Global::Inst().Indicator().IsShow() &&
               World()->MyThumbnail() != nullptr;
    }
    static std::vector<State> States() {
        std::vector<State> out;
        for (const auto& icon : Panel()->RewardIcons()) {
            if (icon && icon->gameObject().activeInHierarchy()) out.push_back(icon->state());
        }
        return out;
    }
    // A pointer down and up at the node's place on the screen.
    static void TapNode(int main) {
        const engine::Camera* cam = World()->WorldCamera()->GetComponent<engine::Camera>();
        const engine::Vector3 at = cam->WorldToScreenPoint(Node(main)->transform().position());
        auto& input = engine::Engine::Instance().input();
        input.InjectPointer({engine::PointerPhase::Down, 0, at.x, at.y});
        input.InjectPointer({engine::PointerPhase::Up, 0, at.x, at.y});
    }
    // The popup stack takes the back key 1 s after a popup opened.
    void PastTheBackKeyGuard() { RunUntil([] { return false; }, 24); }
    static GlobalMyInfo* My() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }

    std::shared_ptr<EventScript> events = std::make_shared<EventScript>();
};

TEST_F(AstrineEventRoadTest, ThePanelShowsTheServersStarPiecesAndCollectsAReward) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    ScriptEventAnswers(server);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done") && OpenPopups() == 0; }, 2000)) << All();

    SceneLoader::Inst()->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    ASSERT_TRUE(RunUntil(WorldReady, 1000)) << All();
    ASSERT_NE(Panel(), nullptr) << All();
    ASSERT_TRUE(RunUntil([] { return !Panel()->IsInitializing(); }, 400)) << All();
    EXPECT_TRUE(Panel()->gameObject().activeInHierarchy());
    EXPECT_EQ(States(), (std::vector<State>{State::Checked, State::On, State::Off})) << All();
    EXPECT_NEAR(Panel()->_progressMainStarPiece->fillAmount(), 0.582f, 1e-5f);
    EXPECT_NEAR(Panel()->_progressBonusStarPiece->fillAmount(), 0.4f, 1e-5f);
    // The client's admission manager gives the panel the server's record.
    ASSERT_NE(Panel()->AdmissionInfo(), nullptr) << All();
    EXPECT_EQ(Panel()->_eventRemainings->text.rfind("Time remaining ", 0), 0u) << Panel()->_eventRemainings->text;
    EXPECT_EQ(Count("missing hook"), 0) << All();
    // One ask per node's set-up and one for the panel.
    EXPECT_TRUE(RunUntil(
        [&] {
            std::lock_guard lock(events->mutex);
            return events->infoAsks == kEventStages + 1;
        },
        200));
    ASSERT_TRUE(AstrineEventWorldStageBase::EventInfo());
    EXPECT_EQ(AstrineEventWorldStageBase::EventInfo()->currentusermainstarpiece(), 30);

    // The server refuses the first claim: the invalid-response code, and the
    // reward stays.
    MainStarPieceRewardIconController* icon = Panel()->RewardIcons()[1].Get();
    ASSERT_TRUE(icon->_button->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 200)) << All();
    EXPECT_TRUE(Logged("box: error " + std::to_string(devgame::INVALID_RESPONSE))) << All();
    EXPECT_FALSE(Logged("box: error " + std::to_string(kRefusal))) << All();
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();
    EXPECT_EQ(icon->state(), State::On);

    // Accepted: the reward popup, the coins once it is closed, then the
    // collected look 0.33 s later.
    const std::int64_t coins = My()->coins.Value();
    ASSERT_TRUE(icon->_button->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventReward>() != nullptr; }, 200)) << All();
    {
        std::lock_guard lock(events->mutex);
        ASSERT_EQ(events->claims.size(), 2u);
        EXPECT_EQ(events->claims[1].richeventid(), "AstrineEvent");
        EXPECT_EQ(events->claims[1].starpiecetype(), 0);
        EXPECT_EQ(events->claims[1].rewardcondition(), 30);
    }
    EXPECT_EQ(My()->coins.Value(), coins) << "credited once the popup has closed";
    ASSERT_TRUE(Top<PopupEventReward>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return My()->coins.Value() == coins + 300; }, 200)) << All();
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_EQ(icon->state(), State::On);
    ASSERT_TRUE(RunUntil([icon] { return icon->state() == State::Checked; }, 20)) << "0.33 s at 0.05 s a frame";

    // The hint of the world.
    ASSERT_TRUE(Panel()->_informationButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupTutorial>() != nullptr; }, 200)) << All();
    PopupTutorial* hint = Top<PopupTutorial>();
    EXPECT_EQ(hint->TutorialId(), "AstrineEventWorld_Hint");
    EXPECT_EQ(hint->TotalCount(), 2);
    // No tutorial bundle for this world here: the raw tip shows.
    ASSERT_TRUE(RunUntil([hint] { return static_cast<bool>(hint->picture->texture); }, 200)) << All();
    const std::string first = hint->messageText->text;
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first.find("AstrineEventWorld_Hint"), std::string::npos) << "the text, not its label";
    ASSERT_TRUE(hint->navi->right->Click());
    ASSERT_TRUE(RunUntil([hint] { return hint->ViewIndex() == 2; }, 200)) << All();
    EXPECT_NE(hint->messageText->text, first);
    EXPECT_EQ(hint->messageText->text.find("AstrineEventWorld_Hint"), std::string::npos);
    PastTheBackKeyGuard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();

    // A locked stage takes no tap; stage 1 opens its ready popup.
    TapNode(2);
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(OpenPopups(), 0u) << All();
    TapNode(1);
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 200)) << All();
    ASSERT_TRUE(WorldProgressState::SelectedStage());
    EXPECT_EQ(WorldProgressState::SelectedStage()->mapid(), EventMapId(1));
    PastTheBackKeyGuard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();

    // Back in the lobby the panel is hidden.
    SceneLoader::Inst()->LoadSceneAsync(SCENE_TYPE::LobbyScene);
    ASSERT_TRUE(ReachTheLobby(2));
    EXPECT_FALSE(Panel()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace tavor
