// The versus pause panel: it opens over a running match without touching
// the game state; home leaves (outside a match at once, in a match only
// after a successful room leave); replay closes it a frame later and gives
// play back only to a match it interrupted in play.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "roles/Scenes.h"
#include "support/FakeGameServer.h"
#include "versus/game/banners/PuxmGamePause.h"

namespace tavor::test {
namespace {

// Drives the panel through its buttons and records what it asks for: scene moves, and room leaves
// whose answers the test gives by hand.
class PuxmGamePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is one shared instance, so it is reset before and after each test to keep
        // objects and the time scale from leaking into the next.
        engine::Engine::ResetForTests();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        playInfo->SetGameState(GameState::Play);
        engine::Engine& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("PuxmGamePause");
        // The panel starts hidden, so IsShown after Pause reflects the call and not the setup.
        root->SetActive(false);
        pause = root->AddComponent<PuxmGamePause>();
        pause->homBtn = e.CreateObject("Home", &root->transform())->AddComponent<engine::Button>();
        pause->replayBtn = e.CreateObject("Replay", &root->transform())->AddComponent<engine::Button>();
        pause->TextCount = e.CreateObject("TextCount", &root->transform())->AddComponent<engine::Text>();
        pause->TweenCount = pause->TextCount->gameObject().AddComponent<engine::TweenScale>();
        PuxmGamePause::Doors d{.scenes = scenes};
        d.playInfo = playInfo.get();
        // Keeps the callback instead of answering. A test can thus look at the state while the
        // leave is pending, then choose the result.
        d.leaveRoom = [this](std::function<void(int)> onLeft) { leaves.push_back(std::move(onLeft)); };
        pause->SetDoors(std::move(d));
    }
    void TearDown() override {
        playInfo.reset();
        engine::Engine::ResetForTests();
    }
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    engine::Time& Time() { return engine::Engine::Instance().time(); }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxmGamePause* pause = nullptr;
    std::vector<std::function<void(int)>> leaves;
    RecordingScenes scenes;
};

// The count's text is already "3" while its object is hidden. The game state must still be Play,
// as the panel does not change it on opening.
TEST_F(PuxmGamePauseTest, PauseShowsThePanelOverARunningMatchWithAHiddenCountOfThree) {
    pause->Pause();
    EXPECT_TRUE(pause->IsShown());
    EXPECT_TRUE(pause->homBtn->gameObject().activeSelf());
    EXPECT_TRUE(pause->replayBtn->gameObject().activeSelf());
    EXPECT_FALSE(pause->TextCount->gameObject().activeSelf());
    EXPECT_EQ(pause->TextCount->text, "3");
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
}

TEST_F(PuxmGamePauseTest, HomeOutsideAMatchGoesStraightToTheLobby) {
    // The fixture sets up a multi match; single mode takes the path that needs no room leave, so
    // the move must come within the click.
    playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    pause->Pause();
    pause->homBtn->Click();
    EXPECT_TRUE(leaves.empty());
    EXPECT_EQ(scenes.moves, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(PuxmGamePauseTest, HomeInAMatchGoesToTheLobbyOnlyAfterASuccessfulLeave) {
    // 0 is the successful answer. The failure runs first, and each pass clears the records so that
    // its counts stand alone.
    for (const int result : {1, 0}) {
        SCOPED_TRACE(result);
        leaves.clear();
        scenes.moves.clear();
        // Any value other than 1.0 would do: it shows that a successful leave resets the time
        // scale and that a failed one leaves it at 2.5.
        Time().SetTimeScale(2.5);
        pause->Pause();
        pause->homBtn->Click();
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_TRUE(scenes.moves.empty()) << "nothing before the leave's answer";
        // Answers the pending leave. Only now may the scene move and the time scale change; the
        // panel stays up in both cases.
        leaves[0](result);
        EXPECT_EQ(scenes.moves.size(), result == 0 ? 1u : 0u);
        EXPECT_EQ(Time().timeScale(), result == 0 ? 1.0 : 2.5);
        EXPECT_TRUE(pause->IsShown()) << "a failed leave stays on the panel";
    }
}

// Three moments of one pause: the state when the panel opens, the state when replay is tapped, and
// the state expected once it has closed. The middle one lets a match change behind the panel.
struct ReplayCase {
    const char* name;
    GameState atPause;
    GameState beforeReplay;
    GameState after;
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

// Reuses the panel setup under its own suite name, so the TEST_P below does not mix with the
// TEST_F tests above.
class PuxmGamePauseReplayTest : public PuxmGamePauseTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(PuxmGamePauseReplayTest, ReplayClosesThePanelOneFrameLaterAndGivesPlayBackOnlyToAnInterruptedPlay) {
    const ReplayCase& c = GetParam();
    playInfo->SetGameState(c.atPause);
    pause->Pause();
    playInfo->SetGameState(c.beforeReplay);
    pause->replayBtn->Click();
    EXPECT_TRUE(pause->IsShown()) << "not in the frame of the tap";
    // The close is due a frame after the tap; the second frame is slack.
    Frames(2);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(playInfo->gameState.Value(), c.after);
}

// The third row opens in Play, turns to Finish behind the panel and must still be Finish after
// replay: handing back Play without looking would revive an ended match. The count-down row guards
// the same rule for a match not yet in play.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuxmGamePauseReplayTest,
    ::testing::Values(ReplayCase{"InPlay", GameState::Play, GameState::Play, GameState::Play},
                      ReplayCase{"DuringTheCountDownItCountsOn", GameState::CountDown, GameState::CountDown,
                                 GameState::CountDown},
                      ReplayCase{"AfterTheMatchEndedItStaysEnded", GameState::Play, GameState::Finish,
                                 GameState::Finish},
                      ReplayCase{"AnOpponentWhoLeftStaysLeft", GameState::Play, GameState::OutEnemy,
                                 GameState::OutEnemy}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor::test
