#pragma once
// A mission panel on a fresh engine, built by hand as the heads-up display's
// template has it: a single block and three blocks for several targets,
// each with its colour group (four slots, each in its own parent), its
// single picture, count text, tick and tick pop. The board is recorded; the
// pictures are sprites named after what they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/RectTransform.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/StageBoardDoor.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {

class MissionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        auto& e = engine::Engine::Instance();
        auto* root = e.CreateObject("Mission");
        root->AddComponent<engine::RectTransform>();
        panel = root->AddComponent<PuxsGameMission>();
        auto* layout = e.CreateObject("Layout", &root->transform());
        panel->layoutRect = layout->AddComponent<engine::RectTransform>();
        panel->missionBlock = MakeBlock("Single", &root->transform());
        for (int i = 0; i < 3; ++i) {
            panel->missionBlocks.emplace_back(MakeBlock("Block" + std::to_string(i), &layout->transform()));
        }
        panel->SetServices(Services());
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    PuxsGameMissionServices Services() {
        PuxsGameMissionServices s;
        s.playInfo = playInfo.get();
        s.board = &board;
        s.lockPlayButtons = [this] { ++buttonLocks; };
        s.tutorialEventCondition = [this] { return tutorialCondition; };
        s.setTutorialEventCondition = [this](proto::TutorialEventConditionType c) { tutorialCondition = c; };
        s.pictures.ofStatus = [](proto::BlockStatus st) {
            return engine::Sprite::Create("status" + std::to_string(static_cast<int>(st)));
        };
        s.pictures.ofBlock = [](proto::BlockType t, proto::ColorType c) {
            return engine::Sprite::Create("block" + std::to_string(static_cast<int>(t)) + "_" +
                                          std::to_string(static_cast<int>(c)));
        };
        return s;
    }

    static PuxGameMissionBlock* MakeBlock(const std::string& name, engine::Transform* parent) {
        return PuxGameMissionBlock::MakeWidget(name, parent);
    }

    // Puts `map` into the play session and starts a play on the panel.
    void Init(MapInfo map) {
        playInfo->PuxMapData = std::make_shared<MapInfo>(std::move(map));
        playInfo->SetGameState(GameState::Play);
        panel->OnInit(nullptr);
    }

    static std::string Text(const PuxGameMissionBlock* b) { return b->textCount.Get()->text; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get()->activeSelf(); }
    PuxGameMissionBlock* Block(int i) const { return panel->missionBlocks[static_cast<std::size_t>(i)].Get(); }
    PuxGameMissionBlock* Single() const { return panel->missionBlock.Get(); }

    // A virus broken through (no status, 1 hit point).
    PuxGameMissionBlock* Break(proto::BlockType type, proto::ColorType color,
                               proto::BlockStatus status = proto::BLOCK_STATUS_NONE, int hp = 1) {
        return panel->CheckMissionCount(type, status, color, nullptr, hp);
    }

    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingStageBoardDoor board;
    PuxsGameMission* panel = nullptr;
    int buttonLocks = 0;
    proto::TutorialEventConditionType tutorialCondition = proto::TUTORIAL_EVENT_CONDITION_TYPE_NONE;
};

// A 6×4 map: `startViruses` red viruses on the start map and `regenViruses`
// in the regeneration lines, with the missions given.
inline StageMapBuilder VirusMap(int startViruses, int regenViruses) {
    StageMapBuilder b(6, 4, 4);
    for (int i = 0; i < startViruses; ++i) b.Virus(i % 6, i / 6, proto::COLOR_TYPE_RED);
    for (int i = 0; i < regenViruses; ++i) b.RegenCell(i % 6, i / 6, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED);
    b.Map().mapVirusCount = startViruses;
    b.Map().regenVirusCount = regenViruses;
    return b;
}

}  // namespace tavor::test
