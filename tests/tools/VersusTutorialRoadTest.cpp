// The versus practice match over the development server, as a player new
// to versus meets it: the world lobby's versus button opens the versus
// lobby, whose tutorial reads its lines (the host's tutorial player taps
// them), asks the server only for the practice map and leads into the
// versus game; there the versus lesson plays the whole match by itself up
// to the skill button the player presses, reports both lessons and goes
// back to the versus lobby. The server sees no versus signal and no
// matchmaking. A refused practice map shows the error box above the
// tutorial and no match is played.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TutorialPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

class VersusTutorialRoadTest : public DevServerRoadFixture {
protected:
    void StartNewToVersus(std::optional<devgame::ErrorCode> mapError) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.newToVersusLessons = true;
        script.practiceMapError = mapError;
        server->Game()->SetScript(std::move(script));
        StartHost();
        // The host's tutorial player stays: it answers the lessons' lines.
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
    }
    // The world lobby's versus button, once the popup stack takes taps.
    bool TapVersus() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        return menu && menu->btnMulti && menu->btnMulti->Click();
    }
    static SCENE_TYPE Scene() { return Global::Inst().Scene().CurrentMainScene(); }
};

TEST_F(VersusTutorialRoadTest, TheFirstVisitPlaysThePracticeMatchAndComesBackToTheVersusLobby) {
    StartNewToVersus(std::nullopt);
    ASSERT_TRUE(TapVersus()) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 40011 ended"); }, 20000)) << All();
    ASSERT_TRUE(RunUntil([&] { return FirstOutOfOrder({"tutorial: 40011 ended", "scene PuxmMainScene"}).empty(); }, 2000))
        << All();
    EXPECT_EQ(Scene(), SCENE_TYPE::PuxmMainScene);

    EXPECT_EQ(FirstOutOfOrder({"scene PuxmMainScene", "tutorial: 40010 started", "tutorial: 40010 tapped the line",
                               "tutorial: 40010 ended", "scene PuxmGameScene", "tutorial: 40011 started",
                               "tutorial: 40011 tapped the line", "tutorial: 40011 pressed", "tutorial: 40011 ended",
                               "scene PuxmMainScene"}),
              "")
        << All();
    ASSERT_NE(host->Tutorials(), nullptr);
    EXPECT_EQ(host->Tutorials()->Started(), (std::vector<std::int32_t>{40010, 40011})) << All();

    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.practiceMapRequests, std::vector<std::string>{"3-1-0"});
    // The whole match stayed in the client.
    EXPECT_EQ(stats.versusSignals, 0) << All();
    EXPECT_EQ(stats.matchStarts, 0);
    EXPECT_EQ(stats.matches, 0);
    for (std::int32_t id : {40010, 40011}) {
        ASSERT_TRUE(stats.tutorialCompletions.count(id)) << id << "\n" << All();
        EXPECT_EQ(stats.tutorialCompletions.at(id), 1) << id;
    }
}

TEST_F(VersusTutorialRoadTest, ARefusedPracticeMapShowsTheErrorAboveTheTutorialAndPlaysNoMatch) {
    StartNewToVersus(devgame::UNKNOWN);
    ASSERT_TRUE(TapVersus()) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 4000)) << All();
    PopupMsgErrorBox* box = Top<PopupMsgErrorBox>();
    EXPECT_EQ(box->errorCode(), proto::UNKNOWN);
    EXPECT_GE(PopupManager::SortingOrderOf(box->gameObject()), static_cast<int>(POPUP_DEPTH::OVER_THE_TUTORIAL));
    // Left open a while: the practice match does not start.
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(Scene(), SCENE_TYPE::PuxmMainScene);
    EXPECT_FALSE(Logged("scene PuxmGameScene")) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.practiceMapRequests, std::vector<std::string>{"3-1-0"});
    EXPECT_EQ(stats.versusSignals, 0);
    EXPECT_EQ(stats.tutorialCompletions.count(40010), 0u);
}

}  // namespace
}  // namespace tavor
