// The story cut-scene's clock (first cut after 1 s, auto-advance after 5 s,
// the balloon 250 ms into a cut, the last cut waiting for a tap), the skip
// button by clear count, the end's fade and unload, and the placement that
// has no asset to show.
#include "tutorial/engine/TutorialStoryCutscene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/root/Global.h"
#include "app/root/RootFixture.h"
#include "app/scene/GlobalScene.h"
#include "engine/Engine.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/TextFixture.h"

namespace tavor::test {
namespace {

using ::testing::HasSubstr;

// Twenty frames make a second, so the 250 ms before a line appears is five frames. The checks
// stand two frames or more away from a deadline, so a shift of one frame does not change their
// result.
constexpr double kFrame = 0.05;

class TutorialStoryCutsceneTest : public RootTest {
protected:
    std::vector<const char*> SceneNames() const override {
        return {GlobalScene::EmptySceneName, "LoginScene", "LobbyScene"};
    }
    void SetUp() override {
        RootTest::SetUp();
        // The cut-scene scene: a canvas tagged for the placement.
        engine().scenes().RegisterScene("Cutscene", [](engine::Scene&) {
            engine::GameObject* canvas = engine::Engine::Instance().CreateObject("canvas");
            canvas->SetTag(TutorialStoryCutscene::kCanvasTag);
        });
        // The text singleton is dropped first and asked for again only once the Story messages are
        // in place. The key "Story" in the entry leads to "Story_1" for the first cut, "Story_2"
        // for the second and so on.
        Localization::Destroy();
        InstallBuiltInTextSet();
        AddBuiltInMessages("Tutorial_Explain", {{"Story_1", "first words"}, {"Story_2", "second words"},
                                                {"Story_3", "third words"}});
        Localization::Inst();
        MakeRoot();
        manager = TutorialManager::Inst();
        engine().RunFrames(1, kFrame);
        entry.detailList.emplace_back().set_tutorialmsgkey("Story");
    }

    // A cut-scene asset with `cuts` cuts, outside every scene.
    engine::GameObject* Asset(int cuts) {
        // The asset is a detached prototype, so the tests check the component that the placement
        // returns and not this one.
        engine::GameObject& proto = engine().resources().CreateDetachedPrototype("Cutscene_Test");
        auto* cutscene = proto.AddComponent<TutorialStoryCutscene>();
        auto* tap = engine::GameObject::Create("Tap", &proto.transform())->AddComponent<engine::Button>();
        auto* skip = engine::GameObject::Create("Skip", &proto.transform())->AddComponent<engine::Button>();
        engine::GameObject* balloon = engine::GameObject::Create("Balloon", &proto.transform());
        cutscene->scriptAnim = engine::Ref<engine::Animator>(balloon->AddComponent<engine::Animator>());
        cutscene->scriptText = engine::Ref<engine::Text>(
            engine::GameObject::Create("Text", &balloon->transform())->AddComponent<engine::Text>());
        cutscene->tapButton = engine::Ref<engine::Button>(tap);
        cutscene->skipButton = engine::Ref<engine::Button>(skip);
        for (int i = 0; i < cuts; ++i) {
            cutscene->cutScenes.emplace_back(engine::GameObject::Create("Cut" + std::to_string(i), &proto.transform()));
        }
        return &proto;
    }
    // Loads the cut-scene scene and places `asset` in it as the action does.
    TutorialStoryCutscene* Place(const engine::GameObject* asset) {
        TutorialStoryCutscene* placed = nullptr;
        bool loaded = false;
        // The placement runs inside the load callback, and the wait below stops as soon as the
        // callback has fired. The cut-scene's clock therefore starts about where Place returns,
        // which is the zero the tests count from.
        Global::Inst().Scene().LoadSceneAsync(
            SCENE_TYPE::Cutscene, true, true,
            [&](int) {
                loaded = true;
                placed = PlaceStoryCutscene(*manager, asset, entry);
            },
            0, 0, 1, 1);
        EXPECT_TRUE(engine().RunUntil([&] { return loaded; }, 20, kFrame));
        return placed;
    }
    // Adding 0.5 before the cast rounds to the nearest frame. Without it a quotient just under a
    // whole number, such as 0.3 / 0.05, could lose a frame.
    void Seconds(double seconds) { engine().RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    // Cuts that have come stay active under the later ones, so this number grows from 0 to the
    // count of cuts.
    static int Shown(const TutorialStoryCutscene& c) {
        int n = 0;
        for (const auto& cut : c.cutScenes) n += cut->activeSelf() ? 1 : 0;
        return n;
    }
    // Searches the animator's whole record of calls, so a true result means the state was played
    // at some time, not that it is playing now.
    static bool Played(const TutorialStoryCutscene& c, const std::string& state) {
        for (const auto& call : c.scriptAnim->calls()) {
            if (call.kind == engine::AnimatorCall::Kind::Play && call.name == state) return true;
        }
        return false;
    }
    void TearDown() override {
        RootTest::TearDown();
        Localization::Destroy();
    }
    // The end is observed through the scene and not through the placed pointer, which must not be
    // read once the scene has gone.
    bool CutsceneLoaded() const { return engine().scenes().GetSceneByName("Cutscene") != nullptr; }

    TutorialManager* manager = nullptr;
    TutorialInfo entry;
};

// The waits add up to a timeline from the placement: cuts are due at 1, 6 and 11 s, and the line
// of each one 0.25 s later.
TEST_F(TutorialStoryCutsceneTest, CutsComeOnTheirClockAndTheLastWaitsForATap) {
    TutorialStoryCutscene* c = Place(Asset(3));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(manager->CurStoryCutscene(), c);
    EXPECT_FALSE(manager->IsBlocking());
    Seconds(0.9);
    EXPECT_EQ(Shown(*c), 0);
    Seconds(0.2);  // 1.1 s: the first cut with its line
    EXPECT_EQ(Shown(*c), 1);
    EXPECT_TRUE(c->scriptAnim->gameObject().activeSelf());
    EXPECT_TRUE(Played(*c, c->_anim_balloon_show));
    EXPECT_THAT(c->scriptText->text, HasSubstr("first words"));
    Seconds(4.8);  // 5.9 s: the first cut still shows alone
    EXPECT_EQ(Shown(*c), 1);
    Seconds(0.2);  // 6.1 s: the second cut; its line comes 250 ms later
    EXPECT_EQ(Shown(*c), 2);
    EXPECT_TRUE(Played(*c, c->_anim_balloon_hide));
    EXPECT_THAT(c->scriptText->text, HasSubstr("first words"));
    Seconds(0.3);
    EXPECT_THAT(c->scriptText->text, HasSubstr("second words"));
    // 6.4 s have passed so far, so this reaches 11.4 s, beyond both the last cut at 11 s and its
    // line at 11.25 s.
    Seconds(5.0);  // the last cut, by the timer
    // The index counts the cuts already shown, so it reads 3 on the last of three cuts, one more
    // than that cut's place in the list.
    EXPECT_EQ(c->CutIdx(), 3);
    Seconds(12.0);  // no timer moves the last cut on
    EXPECT_FALSE(c->OnEnd());
    EXPECT_TRUE(CutsceneLoaded());
    EXPECT_THAT(c->scriptText->text, HasSubstr("third words"));

    ASSERT_TRUE(c->tapButton->Click());
    EXPECT_TRUE(c->OnEnd());
    // The tap sets the end flag at once, but the scene stays for the fade: it is still loaded
    // after 0.9 s and gone by 1.2 s.
    Seconds(0.9);
    EXPECT_TRUE(CutsceneLoaded());
    Seconds(0.3);
    EXPECT_FALSE(CutsceneLoaded());
    EXPECT_FALSE(manager->IsBlocking());
}

// The single cut comes at 1 s and an auto-advance would fall due at 6 s, so 7 s is late enough to
// show that the timer has no effect on it.
TEST_F(TutorialStoryCutsceneTest, OneCutIgnoresItsTimerAndEndsOnATap) {
    TutorialStoryCutscene* c = Place(Asset(1));
    ASSERT_NE(c, nullptr);
    Seconds(7.0);
    EXPECT_EQ(c->CutIdx(), 1);
    EXPECT_FALSE(c->OnEnd());
    c->tapButton->Click();
    EXPECT_TRUE(c->OnEnd());
    Seconds(1.2);
    EXPECT_FALSE(CutsceneLoaded());
}

TEST_F(TutorialStoryCutsceneTest, SkipShowsUnlessItIsTheFirstViewingAndEndsOnce) {
    struct Case {
        int clearCount;
        bool skipShown;
    };
    // Only a count of exactly 1 hides the button; 0 shows it just as 2 does. The count has to be
    // set before Place, because the placement takes it from the entry.
    for (const Case& k : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(k.clearCount);
        entry.clearCount = k.clearCount;
        TutorialStoryCutscene* c = Place(Asset(2));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->skipButton->gameObject().activeSelf(), k.skipShown);
        if (k.skipShown) {
            c->skipButton->Click();
            // The second click falls into the end that the first one began. The scene must still
            // go on time and leave no block behind.
            c->skipButton->Click();
            EXPECT_TRUE(c->OnEnd());
        } else {
            // With the button hidden the test ends the cut-scene directly, so that the scene is
            // unloaded before the next round loads it again.
            c->End();
        }
        Seconds(1.2);
        EXPECT_FALSE(CutsceneLoaded());
        EXPECT_FALSE(manager->IsBlocking());
    }
}

TEST_F(TutorialStoryCutsceneTest, WithoutAnAssetTheSceneGoesAtOnceAndTheBlockerHides) {
    // The block is raised first, since otherwise the later check that nothing blocks would hold
    // without the placement doing anything.
    manager->SetBlock(true);
    EXPECT_EQ(Place(nullptr), nullptr);
    EXPECT_FALSE(manager->IsBlocking());
    EXPECT_EQ(manager->CurStoryCutscene(), nullptr);
    // What the action waits on: the cut-scene scene no longer current.
    ASSERT_TRUE(engine().RunUntil(
        [&] { return !CutsceneLoaded() && Global::Inst().Scene().CurrentScene() != SCENE_TYPE::Cutscene; }, 5, kFrame));
}

}  // namespace
}  // namespace tavor::test
