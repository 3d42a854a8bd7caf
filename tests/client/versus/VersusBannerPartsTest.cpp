// The versus scene's banners as the client builds them: every hook a
// banner cannot work without is set, and the HUD's banner calls and the
// field's start reach the widgets.
#include "client/versus/VersusBannerParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "client/SeamCheck.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "support/FakeGameServer.h"
#include "versus/game/banners/PuxmGameFinish.h"
#include "versus/game/banners/PuxmGameHurryUp.h"
#include "versus/game/banners/PuxmGamePause.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {
namespace {

// Builds the versus banners on an inactive canvas, gives them doors that count or record their
// calls, and then wakes the canvas. The tests speak to the banners directly or through the HUD
// made over them, let time pass with Seconds, and compare the widgets with the counters. The field
// never wakes: it shares the play info with the banners and serves as the argument of ShowStart.
class VersusBannerPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        engine::Engine& e = engine::Engine::Instance();
        engine::GameObject* holder = e.CreateObject("Field");
        holder->SetActive(false);
        field = holder->AddComponent<PuxmGameField>();
        field->SetPlayInfo(playInfo.get());

        // As in the scene's build: the widgets wake once their doors are set.
        canvas = e.CreateObject("VersusCanvas");
        canvas->SetActive(false);
        VersusBannerDoors d{.sounds = sounds, .scenes = scenes};
        d.playInfo = playInfo.get();
        d.reportIngamePlaying = [this] { ++reports; };
        // Answers at once with an empty sprite, so the cut-in has no loading to wait for and the
        // test just sees which character was asked for.
        d.stillCutPicture = [this](proto::CharacterCode code, std::function<void(const engine::Sprite&)> answer) {
            pictures.push_back(code);
            answer({});
        };
        // The answer callback is dropped, so leaving stays unanswered and the count alone shows
        // that the door was reached.
        d.leaveRoom = [this](std::function<void(int)>) { ++leaves; };
        d.showResult = [this] { ++results; };
        banners = BuildVersusBanners(*canvas, std::move(d));
        canvas->SetActive(true);
        hud = std::make_unique<VersusBannerHud>(banners);
    }
    void TearDown() override {
        hud.reset();
        playInfo.reset();
        engine::Engine::ResetForTests();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole
    // number loses none: 1.1 seconds become 55 frames of 0.02.
    void Seconds(double s) { engine::Engine::Instance().RunFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }

    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxmGameField* field = nullptr;
    engine::GameObject* canvas = nullptr;
    VersusBanners banners;
    std::unique_ptr<VersusBannerHud> hud;
    RecordingSounds sounds;
    RecordingScenes scenes;
    std::vector<proto::CharacterCode> pictures;
    int reports = 0;
    int leaves = 0;
    int results = 0;
};

// The check walks the whole canvas, so a hook left unset on any banner below it would be listed by
// name.
TEST_F(VersusBannerPartsTest, EveryBannerHasItsHooks) {
    SeamCheck client(SeamCheck::Policy::Log);
    client.CheckObject(*canvas);
    EXPECT_TRUE(client.Missing().empty());
}

TEST_F(VersusBannerPartsTest, TheFieldsStartAndTheHudsBannerCallsReachTheWidgets) {
    int done = 0;
    banners.ShowStart(*field, [&] { ++done; });
    EXPECT_TRUE(banners.ready->goObj->activeSelf());
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUXM.Count_Go"});
    // The go sound comes at once, while the callback, the hiding and the playing report are
    // checked after the banner has run out.
    Seconds(1.1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(banners.ready->goObj->activeSelf());
    EXPECT_EQ(reports, 1);

    // Drops the start sound, so that the next comparison holds the cut-in's sound alone.
    sounds.played.clear();
    hud->ShowSubStillCut(proto::CHARACTER_CODE_SUB_01);
    EXPECT_EQ(pictures, std::vector<proto::CharacterCode>{proto::CHARACTER_CODE_SUB_01});
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUXM.Skill_Sub_CutIn"});

    hud->ShowHurryUp();
    EXPECT_TRUE(banners.hurryUp->IsShown());
    // The time is taken from the widget itself, with a margin of five frames, so the test still
    // fits if the banner's length changes.
    Seconds(banners.hurryUp->waitTime + 0.1);
    EXPECT_FALSE(banners.hurryUp->IsShown());

    playInfo->SetGameState(GameState::OutEnemy);
    hud->ShowOutGame("The opponent left.");
    EXPECT_TRUE(banners.finish->gameObject().activeSelf());
    EXPECT_TRUE(banners.finish->goOutGame->activeSelf());
    // Searches for the message inside the text, which leaves room for other words around it.
    EXPECT_NE(banners.finish->textOutGame->text.find("The opponent left."), std::string::npos);
    EXPECT_TRUE(banners.finish->IsRunningSequence());

    banners.pause->Pause();
    EXPECT_TRUE(banners.pause->IsShown());
    banners.pause->homBtn->Click();
    EXPECT_EQ(leaves, 1);
}

}  // namespace
}  // namespace tavor
