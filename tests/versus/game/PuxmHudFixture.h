/*
 * Sets up play state over a fake server and gives widgets a hud bundle whose sounds are recorded.
 * Tests create objects with Object, advance time with Frames or Seconds, then count what reached
 * the server or the recorder. A derived SetUp has to call this one first, because playInfo and
 * field are null until then.
 */
#pragma once
// A versus match for the heads-up widgets: the play session with both
// players, a field that is never started (its doors only: the server, the
// tutorial flag), and the sounds played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "roles/Sounds.h"
#include "support/FakeGameServer.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmHudServices.h"

namespace tavor::test {

class PuxmHudFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        playInfo->SetGameState(GameState::Play);
        auto* holder = engine::Engine::Instance().CreateObject("PuxmGameField");
        // Deactivated before the component is added, which is what keeps the field from starting
        // when frames run.
        holder->SetActive(false);
        field = holder->AddComponent<PuxmGameField>();
        field->SetPlayInfo(playInfo.get());
        PuxmGameFieldDoors doors{.sounds = NoSounds(), .popups = NoPopups(), .tutorials = tutorials};
        doors.server = &server;
        field->SetDoors(std::move(doors));
        hud.playInfo = playInfo.get();
    }
    void TearDown() override {
        field = nullptr;
        // The engine is reset while playInfo is still alive, since the field and the widgets hold
        // pointers into it.
        engine::Engine::ResetForTests();
        playInfo.reset();
    }

    void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Adding 0.5 rounds to the nearest whole frame, so 0.1 seconds gives 5 frames even if the
    // division lands just below 5.
    void Seconds(double s) { engine::Engine::Instance().RunFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
    int AttacksSent() const {
        int n = 0;
        for (const auto& m : server.Sent()) n += m.As<proto::SkillBaseAttackSigC>().has_value() ? 1 : 0;
        return n;
    }
    int SoundCount(SOUND_GAME_PUXM key) const {
        int n = 0;
        for (const RecordingSounds::Played& s : sounds.played) {
            // Adds 1 when key, channel and play type all match; the same key played as a loop is
            // not counted.
            n += s == RecordingSounds::Played{SoundKeyText(key), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once};
        }
        return n;
    }
    engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr, bool active = true) {
        engine::GameObject* obj = engine::Engine::Instance().CreateObject(name, parent);
        obj->AddComponent<engine::RectTransform>();
        if (!active) obj->SetActive(false);
        return obj;
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxmGameField* field = nullptr;
    RecordingSounds sounds;
    // Refers to the recorder above, so sounds must be declared first; playInfo is filled in by
    // SetUp.
    PuxmHudServices hud{.sounds = sounds};
    RecordingTutorials tutorials;
    // An alias: writing it changes the flag the field's tutorials report.
    bool& tutorial = tutorials.running;
};

}  // namespace tavor::test
