#pragma once
// A board on a fresh engine with every door recorded: the play session over
// the fake game server, master data with a score table, the link, the error
// boxes, the scenes, the stage and a combo counter.
#include <gtest/gtest.h>

#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        auto* score = master.mutable_drquillobasedata()->mutable_score();
        score->set_scorepervirus(100);
        score->set_scorepercapsule(10);
        master.mutable_drquillobasedata()->mutable_game()->set_relaygamelimit(2);
        auto* object = engine::Engine::Instance().CreateObject("Board");
        combo = engine::Engine::Instance().CreateObject("Combo")->AddComponent<PuxGameCombo>();
        combo->Bind(playInfo.get(), &sound);
        board = object->AddComponent<PuxGameBoard>();
        Wire();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Without the recorded boxes the board opens its boxes on the popup stack.
    void Wire(bool recordedBoxes = true) {
        PuxGameBoardServices s;
        s.playInfo = playInfo.get();
        s.master = &master;
        s.server = &server;
        s.link = &link;
        s.boxes = recordedBoxes ? &boxes : nullptr;
        s.scenes = &scenes;
        s.stage = StageDoor();
        s.skill = &skill;
        s.combo = combo;
        s.sound = &sound;
        board->SetServices(s);
        board->OnStart();
    }

    // The board's stage door (a fixture may put its own before the recorded one).
    virtual PuxBoardStage* StageDoor() { return &stage; }

    // Prepares a game on `map` and puts it into play.
    void Ready(MapInfo map) {
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        playInfo->SetGameState(GameState::Play);
        combo->OnGameReady();
        board->OnGameReady(shared);
    }

    // Frames of 1/50 s: one fixed step each.
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    void Seconds(double s) { Frames(static_cast<int>(s * 50.0 + 0.5)); }

    std::vector<proto::GameEndSig> SentEnds() const {
        std::vector<proto::GameEndSig> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameEndSig>()) out.push_back(*sig);
        return out;
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    proto::MasterDataRes master;
    FixedBoardLink link;
    RecordingBoardBoxes boxes;
    RecordingBoardScenes scenes;
    RecordingBoardStage stage;
    PuxBoardSkillValues skill;
    RecordingPuxSound sound;
    PuxGameCombo* combo = nullptr;
    PuxGameBoard* board = nullptr;
};

}  // namespace tavor::test
