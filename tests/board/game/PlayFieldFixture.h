#pragma once
// A board as a player sees it (PuxPlayFieldLayout) with real piece views
// from the shipped templates and recorded server, sound and effects.
// Gestures go in through the engine's pointer input.
//
// Geometry: cell (c, r) is centred at (325 + 70c, 255 + 70r) for the 6 × 8
// board; the launcher anchor at (500, 150), which is board x 2500.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "board/field/PuxGameLauncher.h"
#include "board/field/PuxGestureScript.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "board/pieces/PieceFixture.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/events/EventSystem.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::testing {

using GestureStep = PuxGestureStep;

class PlayFieldTest : public PieceTest {
protected:
    static constexpr engine::Vector2 kLauncher{500.0f, 150.0f};

    // The board's services over the fixture's recorders.
    PuxGameBoardServices BoardServices() {
        PuxGameBoardServices s;
        s.playInfo = playInfo.get();
        s.server = &server;
        s.sound = &sound;
        s.counters = &counters;
        s.pillSkills = &pillSkills;
        s.effects = &effects;
        return s;
    }

    void SetUp() override {
        PieceTest::SetUp();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        ASSERT_TRUE(layout.Build([this](engine::GameObject& on) { return MakeBoard(on); }));
        board = layout.board;
        area = layout.area;
        launcher = layout.launcher;
        board->SetServices(BoardServices());
        board->SetSeedSource([] { return 7; });
        board->OnStart();
        // Every pixel of movement is a drag for the event system: the pieces'
        // own thresholds are what is under test.
        engine().eventSystem().SetPixelDragThreshold(1);
    }
    void TearDown() override {
        playInfo.reset();
        PieceTest::TearDown();
    }
    // The board laid out; tests that watch its hooks put a board of their own.
    virtual PuxGameBoard* MakeBoard(engine::GameObject& on) { return on.AddComponent<PuxGameBoard>(); }

    // Sizes the board and its rectangles to w × h cells, the launcher anchor
    // one cell below the board, then prepares the game and opens the
    // launcher.
    void Ready(MapInfo map) {
        layout.Size(map.width, map.height);
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        playInfo->SetGameState(GameState::Play);
        board->OnGameReady(shared);
        board->SetAllowedSpawnOfPill();
    }

    // Frames of one fixed step each until the launcher holds a pill (bounded).
    PuxGameBaseObj* WaitForSpawn() {
        for (int i = 0; i < 100 && !board->SpawnBlockObj(); ++i) Frame();
        EXPECT_NE(board->SpawnBlockObj(), nullptr) << "no pill spawned within 2 s";
        return board->SpawnBlockObj();
    }
    void Frame() { engine().Frame(0.02); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Plays the steps in order, each in the frame that reaches its time.
    void Play(const std::vector<GestureStep>& steps) {
        ASSERT_TRUE(PlayPuxGestureScript(engine(), steps, 0.02, 10000)) << "gesture time out of reach";
    }
    void Play(std::string_view script) {
        auto steps = ParsePuxGestureScript(script);
        ASSERT_TRUE(steps) << steps.Error().Describe();
        Play(*steps);
    }

    static engine::Vector2 Cell(float c, float r) { return {325.0f + 70.0f * c, 255.0f + 70.0f * r}; }

    std::vector<proto::GamePillSig> SentPills() const {
        std::vector<proto::GamePillSig> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GamePillSig>()) out.push_back(*sig);
        return out;
    }
    const BlockPtr& At(int c, int r) { return board->gameLogic.MainCellData.At(c, r).block; }

    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    RecordingPuxSound sound;
    PuxBoardSkillCounters counters;
    PuxPillSkills pillSkills;
    RecordingBoardEffects effects;
    PuxPlayFieldLayout layout;
    PuxGameBoard* board = nullptr;
    PuxGameCellArea* area = nullptr;
    PuxGameLauncher* launcher = nullptr;
};

}  // namespace tavor::testing
