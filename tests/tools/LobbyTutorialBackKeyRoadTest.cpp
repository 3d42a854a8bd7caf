// The back key during the lobby's first tutorials, in the running client
// over the development server, for a player new to them: it moves the story
// cut-scene on a cut at a time (each sooner than the cut's own 5 s) and
// ends it on the last, and in the first-doctor lesson that follows it taps
// the speech line the lesson waits on, as a tap on the line would.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/engine/TutorialStoryCutscene.h"
#include "tutorial/runner/TutorialBase.h"
#include "tutorial/runner/TutorialSpeechBubble.h"

namespace tavor {
namespace {

constexpr std::int32_t kMainStory = 50010;
constexpr std::int32_t kFirstDoctor = 10060;
// Frames (0.05 s) a key is given to take effect: well inside a cut's 5 s.
constexpr int kKeyFrames = 10;

class LobbyTutorialBackKeyRoadTest : public LoginRoadFixture {
protected:
    static TutorialManager& Manager() { return *TutorialManager::GetInstance(); }
    static TutorialStoryCutscene* Cutscene() { return Manager().CurStoryCutscene(); }
    // The running lesson's speech line, when it shows with its tap area.
    static TutorialSpeechBubbleGuide* ShownLine() {
        TutorialBase* controller = Manager().CurTutorialController();
        TutorialSpeechBubbleGuide* bubble = controller ? controller->SpeechBubbleGuide.Get() : nullptr;
        if (!bubble || !bubble->IsShow() || !bubble->ClickArea) return nullptr;
        return bubble->ClickArea->gameObject().activeInHierarchy() ? bubble : nullptr;
    }
    static void BackKey() { engine::Engine::Instance().input().InjectBackKey(); }
};

TEST_F(LobbyTutorialBackKeyRoadTest, TheBackKeyMovesTheStoryOnCutByCutAndTapsTheFirstLessonsLine) {
    serverOptions.newToLessons = true;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    // No scripted taps from here: only the back key answers the tutorials.
    DismissHostPlayer();

    ASSERT_TRUE(RunUntil([] { return Cutscene() && Cutscene()->CutIdx() == 1; }, 1200)) << All();
    const auto cuts = static_cast<std::int32_t>(Cutscene()->cutScenes.size());
    ASSERT_GE(cuts, 2);
    for (std::int32_t cut = 1; cut < cuts; ++cut) {
        BackKey();
        ASSERT_TRUE(RunUntil([&] { return Cutscene() && Cutscene()->CutIdx() == cut + 1; }, kKeyFrames))
            << "cut " << cut << "\n" << All();
    }
    // The last cut waits for a tap; the key ends the story.
    RunUntil([] { return false; }, 3 * kKeyFrames);
    ASSERT_TRUE(Cutscene() && !Cutscene()->OnEnd()) << "the last cut waits";
    BackKey();
    ASSERT_TRUE(RunUntil([] { return !Cutscene() || Cutscene()->OnEnd(); }, kKeyFrames)) << All();
    ASSERT_TRUE(RunUntil([&] { return server.Game()->Stats().tutorialCompletions.count(kMainStory) == 1; }, 400))
        << All();

    // The first-doctor lesson's line waits for a tap; the key gives it.
    ASSERT_TRUE(RunUntil([] { return ShownLine() != nullptr && Manager().CurTutorialController()->CurTutorialInfo(); },
                         1200))
        << All();
    TutorialBase* lesson = Manager().CurTutorialController();
    ASSERT_EQ(lesson->CurTutorialInfo()->baseData.eventid(), kFirstDoctor);
    const int step = lesson->CurScenarioIdx();
    RunUntil([] { return false; }, 40);
    ASSERT_EQ(lesson->CurScenarioIdx(), step) << "the line waits for the player";
    BackKey();
    EXPECT_TRUE(RunUntil([&] { return lesson->CurScenarioIdx() != step; }, kKeyFrames)) << All();
}

}  // namespace
}  // namespace tavor
