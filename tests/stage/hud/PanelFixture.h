#pragma once
// A single-player play panel over a real board and field on a fresh engine:
// every door recorded, frames of 1/64 s (exact in binary, so a wait of s
// seconds takes exactly ceil(s * 64) frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "board/field/PuxGameField.h"
#include "board/game/BoardFixture.h"
#include "stage/hud/PuxsPanelPlay.h"

namespace tavor::test {

class PanelFixture : public BoardFixture {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        BoardFixture::SetUp();
        auto* fieldObject = engine::Engine::Instance().CreateObject("Field");
        // Kept inactive: the field's own start would reset the session.
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxGameField>();
        field->gameBoard = board;
        panel = engine::Engine::Instance().CreateObject("Panel")->AddComponent<PuxsPanelPlay>();
        panel->gameCombo = combo;
        panel->gameMission = &mission;
        panel->gameScore = &score;
        panel->playLimit = &limit;
        panel->regenInfo = &regen;
        services.playInfo = playInfo.get();
        services.server = &server;
        services.link = &link;
        services.boxes = &boxes;
        services.scenes = &scenes;
        services.onGameReadyRes = [this] { return gameReadyRes; };
        services.tutorial = &tutorial;
        services.popups = &popups;
        services.activeItems = [this](const std::string&) { return activeItems; };
    }

    // Wires the doors, starts the panel, prepares a game on `map` and runs
    // the ready preparation to its end.
    void Prepare(MapInfo map) {
        panel->SetServices(services);
        panel->OnStart();
        auto shared = std::make_shared<MapInfo>(std::move(map));
        playInfo->PuxMapData = shared;
        playInfo->SetGameState(GameState::WaitingRoom);
        board->OnGameReady(shared);
        const auto ready = panel->StartTask(panel->CoOnGameReady(*field));
        for (int i = 0; i < 64 * 30 && engine::Engine::Instance().tasks().IsRunning(ready); ++i) Step();
        ASSERT_FALSE(engine::Engine::Instance().tasks().IsRunning(ready)) << "ready preparation never ended";
    }

    static MapInfo BareMap(proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        auto map = StageMapBuilder(6, 8).Id("1-1-0").Type(type, 1).Build();
        return map;
    }

    void Step(int n = 1) { engine::Engine::Instance().RunFrames(n, kFrame); }
    static int FramesOf(double seconds) { return static_cast<int>(std::ceil(seconds * 64.0 - 1e-9)); }

    // Steps until `done` holds; the frames it took, or -1 past the limit.
    template <class Pred>
    int StepUntil(Pred done, int limit = 64 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }

    int ReadyMsgs() const {
        int n = 0;
        for (const auto& m : server.Sent())
            if (m.As<proto::GameReadyMsg>()) ++n;
        return n;
    }
    std::vector<proto::GamePause> Pauses() const {
        std::vector<proto::GamePause> out;
        for (const auto& m : server.Sent())
            if (auto p = m.As<proto::GamePause>()) out.push_back(*p);
        return out;
    }
    int SoundCount(const std::string& key) const {
        int n = 0;
        for (const auto& s : sounds.played) n += s.key == key ? 1 : 0;
        return n;
    }
    int BgmStops() const {
        return static_cast<int>(std::count(sounds.stops.begin(), sounds.stops.end(), SOUND_DATA_TYPE::BGM));
    }

    PuxGameField* field = nullptr;
    PuxsPanelPlay* panel = nullptr;
    RecordingSounds sounds;
    RecordingBusyIndicator busy;
    RecordingTexts texts;
    // Ready items' values are the rows' `ItemValue`.
    RecordingItems items;
    PuxsPanelPlayServices services{.sounds = sounds, .indicator = busy, .texts = texts, .analytics = analytics, .items = items};
    RecordingPanelMission mission;
    RecordingPanelScore score;
    RecordingPanelPlayLimit limit;
    RecordingPanelRegenInfo regen;
    RecordingPanelTutorial tutorial;
    RecordingPanelPopups popups;
    bool gameReadyRes = false;
    std::optional<std::vector<proto::ItemCode>> activeItems;
    RecordingAnalytics analytics;
};

}  // namespace tavor::test
