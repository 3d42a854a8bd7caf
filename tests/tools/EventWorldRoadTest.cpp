// The 3D event world in the running client, over the development server:
// from the lobby the world's scene loads through the scene loader (as the
// lobby's entry icon loads it), asks the server for the player's progress
// and shows the master data's event-world stages uncleared, the marker and
// the camera on stage 1; a drag moves the camera; a tap on a locked stage
// does nothing, a tap on stage 1 selects it and opens its stage-ready
// popup; the back key closes the popup; back in the lobby the world is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "client/events/EventWorldScene.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "ui/popup/PopupManager.h"
#include "ui/v2/SceneLoader.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldMyThumbnail.h"
#include "world/event/base/WorldProgressState.h"
#include "world/event/base/WorldSceneBase.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

class EventWorldRoadTest : public LoginRoadFixture {
protected:
    // The sample master data with event-world stages 1 to 5 (made from a
    // sample stage) when it has none of its own.
    void ServeEventWorldMaps() {
        EditMasterTable("maps.json", [this](nlohmann::json& json) {
            for (const auto& row : json["maps"]) {
                if (row["key"] == EventMapId(1)) return;
            }
            const fs::path stages = folder / "resources/stages";
            std::ifstream in(stages / "classic-virus.map", std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            const auto sample = MapInfoParser::ReadMapFromBytes(bytes);
            ASSERT_NE(sample, nullptr);
            for (int main = 1; main <= kEventStages; ++main) {
                MapInfo map = sample->Clone();
                map.id = EventMapId(main);
                map.mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
                map.mainIndex = main;
                map.subIndex = 0;
                map.worldIndex = 1;
                map.chapterIndex = 1;
                map.worldRelationType = main == kEventStages ? proto::WORLD_RELATION_TYPE_LAST_WORLD
                                                             : proto::WORLD_RELATION_TYPE_NONE;
                const std::string file = "event-world-road-" + std::to_string(main) + ".map";
                const std::vector<std::uint8_t> out = MapInfoParser::WriteMapToBytes(map);
                std::ofstream(stages / file, std::ios::binary)
                    .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
                json["maps"].push_back(
                    {{"key", EventMapId(main)}, {"file", "../../stages/" + file}, {"updateYmdtUnix", 1767225600}});
            }
        });
    }

    static WorldSceneBase* Scene() { return engine::FindObjectOfType<WorldSceneBase>(); }
    static WorldBase* World() { return engine::FindObjectOfType<WorldBase>(); }
    static WorldCameraHandler* Camera() { return World() ? World()->WorldCamera() : nullptr; }
    static WorldStageBase* Node(int main) { return World() ? World()->FindStageBase(main) : nullptr; }
    static bool WorldReady() {
        return Scene() != nullptr && Scene()->Initialized() && !Global::Inst().Indicator().IsShow() &&
               World()->MyThumbnail() != nullptr;
    }
    // A pointer down and up at the node's place on the screen.
    static void TapNode(int main) {
        const engine::Camera* cam = Camera()->GetComponent<engine::Camera>();
        const engine::Vector3 at = cam->WorldToScreenPoint(Node(main)->transform().position());
        auto& input = engine::Engine::Instance().input();
        input.InjectPointer({engine::PointerPhase::Down, 0, at.x, at.y});
        input.InjectPointer({engine::PointerPhase::Up, 0, at.x, at.y});
    }
    static PopupStageReady* ReadyPopup() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup<PopupStageReady>() : nullptr;
    }
};

TEST_F(EventWorldRoadTest, TheWorldLoadsFromTheLobbyTakesDragsAndTapsAndTheLobbyLeavesIt) {
    ServeEventWorldMaps();
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    // The event world's panel and nodes ask for the player's event state;
    // an unanswered ask would hold the requests queued behind it.
    test::DevGameServerScript script;
    script.answerFirst = [](test::LoopbackFramePeer& peer, test::LoopbackFramePeer::ConnectionId id,
                            const Skarn::Network::InternalPacket& frame) {
        if (!test::frames::Is<test::devgame::RichEventInfoReq>(frame)) return false;
        test::devgame::RichEventInfoRes info;
        info.set_eventid("AstrineEvent");
        peer.Reply(id, frame, info);
        return true;
    };
    server.Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done") && OpenPopups() == 0; }, 2000)) << All();
    EXPECT_EQ(WorldProgressState::WorldID(), "");

    SceneLoader::Inst()->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    ASSERT_TRUE(RunUntil(WorldReady, 1000)) << All();
    EXPECT_EQ(OpenPopups(), 0u) << "the server's progress came without an error\n" << All();
    EXPECT_EQ(WorldProgressState::WorldID(), "AstrineEventWorld");
    WorldBase* world = World();
    for (int main = 1; main <= kEventStages; ++main) {
        ASSERT_NE(Node(main), nullptr) << main << "\n" << All();
        EXPECT_FALSE(Node(main)->Stage().clear());
        EXPECT_EQ(Node(main)->_stageNumberText->text, std::to_string(main));
    }
    EXPECT_EQ(world->CurrentStageMainIndex(), 1);
    EXPECT_EQ(world->MyThumbnail()->Stage(), Node(1));
    EXPECT_NEAR(Camera()->transform().position().x, Node(1)->transform().position().x, 1e-3f);
    EXPECT_FALSE(world->IsLoadingChapter());
    EXPECT_EQ(Count("missing hook"), 0) << All();

    // A drag of 300 px to the left on the open sky moves the camera 3 units
    // to the right.
    const float x = Camera()->transform().position().x;
    auto& input = engine::Engine::Instance().input();
    const engine::Camera* cam = Camera()->GetComponent<engine::Camera>();
    const engine::Vector3 sky = cam->WorldToScreenPoint(
        Node(1)->transform().position() + engine::Vector3{kBuiltInAnchorSpacing / 2.0f, -3.0f, 0.0f});
    input.InjectPointer({engine::PointerPhase::Down, 0, sky.x, sky.y});
    for (int step = 1; step <= 3; ++step) {
        input.InjectPointer({engine::PointerPhase::Drag, 0, sky.x - 100.0f * static_cast<float>(step), sky.y});
        host->RunFrame(frameLength);
    }
    input.InjectPointer({engine::PointerPhase::Up, 0, sky.x - 300.0f, sky.y});
    host->RunFrame(frameLength);
    EXPECT_GT(Camera()->transform().position().x, x + 2.5f) << "moved by the drag, and on by its glide";
    ASSERT_TRUE(RunUntil([] { return Camera()->_softDragValue == 0.0f; }, 400));
    Camera()->MoveTo(Node(1)->gameObject(), true);

    // Stage 2 is locked; stage 1 opens its ready popup.
    TapNode(2);
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(OpenPopups(), 0u) << All();
    TapNode(1);
    ASSERT_TRUE(RunUntil([] { return ReadyPopup() != nullptr; }, 200)) << All();
    ASSERT_TRUE(WorldProgressState::SelectedStage());
    EXPECT_EQ(WorldProgressState::SelectedStage()->mapid(), EventMapId(1));
    ASSERT_TRUE(WorldProgressState::SelectedMapInfo());
    EXPECT_EQ(WorldProgressState::SelectedMapInfo()->id, EventMapId(1));
    EXPECT_EQ(Global::Inst().PlayInfo()->gameMode.Value(), proto::GAME_MODE_SINGLE);

    // The back key closes it (past the stack's guard of 1 s).
    RunUntil([] { return false; }, 24);
    input.InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return ReadyPopup() == nullptr; }, 100)) << All();
    EXPECT_NE(Scene(), nullptr) << "the world stays";

    // The lobby leaves the world.
    SceneLoader::Inst()->LoadSceneAsync(SCENE_TYPE::LobbyScene);
    ASSERT_TRUE(ReachTheLobby(2));
    ASSERT_TRUE(RunUntil([] { return Scene() == nullptr && WorldProgressState::WorldID().empty(); }, 400)) << All();
    EXPECT_FALSE(WorldProgressState::StageMap());
    EXPECT_EQ(Count("missing hook"), 0) << All();
}

}  // namespace
}  // namespace tavor
