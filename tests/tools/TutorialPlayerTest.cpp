// The host's tutorial player against a controller's own steps: it reads a
// line, then taps its tap area, and presses the button the hand rests on;
// each answer is logged once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialPlayer.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/engine/TutorialStoryCutscene.h"
#include "tutorial/runner/TutorialBase.h"
#include "tutorial/runner/TutorialLayout.h"

namespace tavor {
namespace {

// A controller with a fixed scenario of two steps, a speech bubble and then a button to click, so
// the player meets both kinds of answer in a known order. `button` has to be set before
// StartTutorial, or the second step has nothing to wait for.
class LineThenButton final : public TutorialBase {
public:
    engine::Button* button = nullptr;

protected:
    void LoadTutorialScenarios(TutorialInfo& info) override {
        int next = 0;
        ShowSpeechBubbleGuide(info, next);
        WaitButtonToClick(button, 0, nullptr, nullptr, true);
    }
};

// Each test gets a fresh engine with one controller, two buttons and one player. The raw pointers
// refer to objects made through the engine, so the fixture never deletes them.
class TutorialPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // Logged() searches every entry, so lines from an earlier test must go first.
        engine::Debug::Clear();
        manager = TutorialManager::Inst();
        TutorialManagerServices services;
        services.isConnected = [] { return true; };
        services.isLoggedIn = [] { return true; };
        services.isGamePaused = [] { return false; };
        manager->SetServices(std::move(services));
        auto* root = engine().CreateObject("Canvas");
        controller = root->AddComponent<LineThenButton>();
        BuildTutorialLayout(*controller);
        // "Far" is made first and is never handed to the controller. A player that simply took the
        // first button it found would record "Far" in `pressed`.
        for (const auto& [name, x] : std::vector<std::pair<std::string, float>>{{"Far", 900}, {"Start", 300}}) {
            auto* object = engine().CreateObject(name);
            object->transform().SetPosition({x, 400, 0});
            auto* button = object->AddComponent<engine::Button>();
            // The handler keeps its own copy of the name, because the list looped over is a
            // temporary that is gone before any click.
            clicks.push_back(button->onClick.Subscribe([this, name = name] { pressed.push_back(name); }));
            if (name == "Start") controller->button = button;
        }
        player = engine().CreateObject("Player")->AddComponent<TutorialPlayer>();
        info.baseData.set_eventid(10014);
        info.baseData.set_tutorialtype(proto::TUTORIAL_TYPE_DEMO);
        gameproto::TutorialDetailBaseData line;
        line.set_tutorialmsgkey("Tutorial_AfterBasicRule_1");
        info.detailList.push_back(line);
    }
    void TearDown() override {
        // The subscriptions are let go while the buttons they belong to still exist, hence before
        // the reset.
        clicks.clear();
        engine::Engine::ResetForTests();
    }
    std::string All() const {
        std::string all;
        for (const auto& entry : engine::Debug::Entries()) all += entry.text + "\n";
        return all;
    }
    static engine::Engine& engine() { return engine::Engine::Instance(); }
    // Matches part of an entry and stops at the first hit, so it shows neither order nor repeats;
    // the player's counters cover how often.
    bool Logged(const std::string& text) const {
        for (const auto& entry : engine::Debug::Entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    TutorialManager* manager = nullptr;
    LineThenButton* controller = nullptr;
    TutorialPlayer* player = nullptr;
    TutorialInfo info;
    std::vector<std::string> pressed;
    std::vector<engine::Subscription> clicks;
};

TEST_F(TutorialPlayerTest, TapsTheLineAfterReadingItThenPressesTheButtonUnderTheHand) {
    engine().Frame(0.05);
    controller->StartTutorial(info);
    // The line shows and is read for a moment first.
    for (int i = 0; i < 6; ++i) engine().Frame(0.05);
    EXPECT_EQ(player->LinesTapped(), 0);
    // Stops at the first press, with 200 frames of 0.05 s (10 s) as the limit, so a player that
    // never answers fails the checks below instead of looping forever.
    for (int i = 0; i < 200 && player->ButtonsPressed() == 0; ++i) engine().Frame(0.05);
    EXPECT_EQ(player->LinesTapped(), 1);
    EXPECT_EQ(player->ButtonsPressed(), 1);
    EXPECT_EQ(pressed, std::vector<std::string>{"Start"});
    for (int i = 0; i < 20 && controller->IsRunning(); ++i) engine().Frame(0.05);
    EXPECT_FALSE(controller->IsRunning());
    // One more update after the controller has stopped, so the player can notice the end before
    // "ended" is looked for.
    engine().Frame(0.05);
    EXPECT_EQ(player->Started(), std::vector<std::int32_t>{10014});
    EXPECT_TRUE(Logged("tutorial: 10014 started"));
    EXPECT_TRUE(Logged("tutorial: 10014 tapped the line")) << All();
    EXPECT_TRUE(Logged("tutorial: 10014 pressed Start under the hand"));
    EXPECT_TRUE(Logged("tutorial: 10014 ended"));
}

TEST_F(TutorialPlayerTest, TapsEachCutOfAStoryCutsceneAfterLookingAtIt) {
    engine::GameObject* go = engine().CreateObject("Cutscene");
    // Inactive until the tap button and both cuts are in place, so the component never becomes
    // active half filled.
    go->SetActive(false);
    auto* cutscene = go->AddComponent<TutorialStoryCutscene>();
    cutscene->tapButton = engine::Ref<engine::Button>(
        engine::GameObject::Create("Tap", &go->transform())->AddComponent<engine::Button>());
    for (const char* name : {"Cut1", "Cut2"}) cutscene->cutScenes.emplace_back(engine::GameObject::Create(name, &go->transform()));
    go->SetActive(true);
    // No controller runs in this test, so the manager is given the cut-scene directly.
    manager->SetCurStoryCutscene(cutscene);
    cutscene->Init(info, false);
    engine().RunFrames(22, 0.05);  // 1.1 s: the first cut, just shown
    // The index is already 1 while the first cut shows, so it counts from one.
    EXPECT_EQ(cutscene->CutIdx(), 1);
    EXPECT_EQ(player->CutsTapped(), 0);
    // 14 frames are 0.7 s: long enough for one tap, too short for a second, which shows that the
    // wait starts anew with each cut.
    engine().RunFrames(14, 0.05);  // looked at: tapped on to the second cut
    EXPECT_EQ(player->CutsTapped(), 1);
    EXPECT_EQ(cutscene->CutIdx(), 2);
    EXPECT_FALSE(cutscene->OnEnd());
    engine().RunFrames(14, 0.05);  // the last one's tap ends the cut-scene
    EXPECT_EQ(player->CutsTapped(), 2);
    EXPECT_TRUE(cutscene->OnEnd());
    // The logged number is the index at the moment of the tap, here the 2 checked above.
    EXPECT_TRUE(Logged("tutorial: cut-scene tapped at cut 2"));
}

}  // namespace
}  // namespace tavor
