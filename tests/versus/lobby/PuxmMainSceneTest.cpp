#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "versus/lobby/MatchingFixture.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor::test {
namespace {

// The lobby shell over the matching screen of the fixture, with the
// facade's matchmaking recorded: its callbacks are kept for the test to
// answer as the server would.
class MainSceneTest : public MatchingFixture {
protected:
    void SetUp() override {
        MatchingFixture::SetUp();
        auto& e = engine::Engine::Instance();
        sceneObject = e.CreateObject("PuxmMainScene");
        scene = sceneObject->AddComponent<PuxmMainScene>();
        scene->objHUD = engine::Ref<engine::GameObject>(e.CreateObject("HUD", &sceneObject->transform()));
        // The button stays up while a search runs: its second tap cancels.
        engine::GameObject* start = e.CreateObject(PuxmMainScene::StartButtonName, &sceneObject->transform());
        scene->btnStart = engine::Ref<engine::Button>(start->AddComponent<engine::Button>());
        areaObject->transform().SetParent(&sceneObject->transform());
        scene->searchingArea = engine::Ref<PuxmMatchingArea>(area);
        scene->SetServices(SceneServices());
        Frames(2);
    }

    PuxmMainScene::Services SceneServices() {
        PuxmMainScene::Services s;
        s.play = play.get();
        s.matchMake = [this](std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                             std::function<void()> error) {
            ++matchMakes;
            onCancelPossible = std::move(cancelPossible);
            onTimeOut = std::move(timeOut);
            onError = std::move(error);
            return sendable;
        };
        s.matchCancel = [this](std::function<void()> cancelled) {
            ++matchCancels;
            onCancelled = std::move(cancelled);
            return true;
        };
        s.goToScene = [this](SCENE_TYPE type) { rec.scenes.push_back(type); };
        s.trackMatching = [this](MatchingTag tag, MultiPlayMode mode, float time, std::int32_t points) {
            rec.events.push_back({tag, mode, time, points});
        };
        s.flushAnalytics = [this] { ++rec.flushes; };
        s.playBgm = [this](const std::string& key) { rec.music.push_back(key); };
        s.setLocation = [this](proto::UserLocationCode location) { rec.locations.push_back(location); };
        s.tutorialRunning = [this] { return rec.tutorial; };
        s.closeTopPopup = [this] { return popupOpen; };
        s.restoreCharacters = [] {};
        return s;
    }

    bool Logged(const std::string& text) const {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text == text) return true;
        }
        return false;
    }
    bool Idle() const {
        return !scene->IsSearching() && play->gameState.Value() == GameState::WaitingRoom &&
               scene->objHUD->activeSelf() && !areaObject->activeSelf();
    }

    engine::GameObject* sceneObject = nullptr;
    PuxmMainScene* scene = nullptr;
    int matchMakes = 0;
    int matchCancels = 0;
    bool sendable = true;
    bool popupOpen = false;
    std::function<void(bool)> onCancelPossible;
    std::function<void()> onTimeOut;
    std::function<void()> onError;
    std::function<void()> onCancelled;
};

TEST_F(MainSceneTest, TheStartButtonSearchesAndASecondTapCancels) {
    EXPECT_EQ(play->gameMode.Value(), proto::GAME_MODE_MULTI);
    EXPECT_TRUE(Idle());
    play->multiMatchingStatus = 1;
    ASSERT_TRUE(scene->btnStart->Click());
    EXPECT_EQ(matchMakes, 1);
    EXPECT_EQ(play->multiMatchingStatus, -1);
    EXPECT_EQ(play->gameState.Value(), GameState::MatchingWait);
    EXPECT_TRUE(areaObject->activeSelf());
    EXPECT_FALSE(scene->objHUD->activeSelf());
    EXPECT_TRUE(area->IsCounting());
    EXPECT_TRUE(Logged("versus lobby: searching"));
    onCancelPossible(false);
    EXPECT_FALSE(scene->MatchCancelPossible());
    onCancelPossible(true);
    EXPECT_TRUE(scene->MatchCancelPossible());

    Seconds(1.5);
    ASSERT_TRUE(scene->btnStart->Click());
    EXPECT_EQ(matchCancels, 1);
    EXPECT_TRUE(scene->IsSearching()) << "the search ends when the server says so";
    onCancelled();
    EXPECT_TRUE(Idle());
    ASSERT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::CANCEL});
    EXPECT_NEAR(rec.events[0].time, 1.5, kFrame);
    EXPECT_TRUE(Logged("versus lobby: search ended (cancelled)"));
}

TEST_F(MainSceneTest, ATimeOutIsRecordedAndItsConfirmationEndsTheSearch) {
    scene->btnStart->Click();
    play->matchTimeOut.SetValue(true);
    EXPECT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::TIMEOVER});
    onTimeOut();
    EXPECT_EQ(matchCancels, 1);
    onCancelled();
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(play->matchTimeOut.Value());
    EXPECT_EQ(Tags(), std::vector<MatchingTag>{MatchingTag::TIMEOVER}) << "no CANCEL after a time-out";
    EXPECT_TRUE(Logged("versus lobby: search ended (time-out)"));
}

TEST_F(MainSceneTest, ARefusedOrUnsentStartEndsTheSearch) {
    scene->btnStart->Click();
    onError();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Logged("versus lobby: search ended (refused)"));
    sendable = false;
    scene->btnStart->Click();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Logged("versus lobby: search ended (not sent)"));
}

TEST_F(MainSceneTest, TheBackKeyCancelsASearchThenLeavesForTheWorldLobby) {
    scene->btnStart->Click();
    scene->EventPrevKey();
    EXPECT_EQ(matchCancels, 1);
    onCancelled();
    ASSERT_TRUE(Idle());
    popupOpen = true;
    scene->EventPrevKey();
    EXPECT_TRUE(rec.scenes.empty()) << "an open popup takes the key";
    popupOpen = false;
    scene->EventPrevKey();
    EXPECT_EQ(play->gameMode.Value(), proto::GAME_MODE_SINGLE);
    EXPECT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(MainSceneTest, TheMatchingScreensCancelButtonCancels) {
    scene->btnStart->Click();
    ASSERT_TRUE(area->btnCancel->Click());
    EXPECT_EQ(matchCancels, 1);
}

TEST_F(MainSceneTest, AMatchWithoutAReadableMapEndsTheSearchWithAnErrorBox) {
    scene->btnStart->Click();
    Push(Response(""));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(rec.errorBoxes, std::vector<int>{proto::INVALID_RESPONSE});
    EXPECT_TRUE(Logged("versus lobby: search ended (no readable map)"));
    EXPECT_FALSE(Logged("versus lobby: matched"));
    // A new search can start at once.
    scene->btnStart->Click();
    EXPECT_EQ(matchMakes, 2);
    EXPECT_TRUE(scene->IsSearching());
}

TEST_F(MainSceneTest, AMatchIsLoggedAndTheButtonNoLongerCancels) {
    scene->btnStart->Click();
    Push(Response());
    EXPECT_TRUE(Logged("versus lobby: matched"));
    ASSERT_TRUE(scene->btnStart->Click());
    EXPECT_EQ(matchCancels, 0);
    for (int i = 0; i < 400 && rec.scenes.empty(); ++i) Frames(1);
    EXPECT_EQ(rec.scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxmGameScene});
}

}  // namespace
}  // namespace tavor::test
