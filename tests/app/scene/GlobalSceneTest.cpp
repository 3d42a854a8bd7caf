#include "app/scene/GlobalScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/RootFixture.h"
#include "app/scene/SceneBase.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GlobalSceneTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        root = &MakeRoot();
        engine().RunFrames(2);
        loaded = engine().scenes().sceneLoaded().Subscribe([this](const engine::SceneLoadedEvent& e) {
            if (e.scene != nullptr) loads.push_back(e.scene->name());
        });
    }
    void TearDown() override {
        loaded.reset();
        RootTest::TearDown();
    }

    GlobalScene& scene() { return root->Scene(); }
    GlobalPlayInfo& play() { return *root->PlayInfo(); }
    BasicIndicator& indicator() { return *dynamic_cast<BasicIndicator*>(root->Indicator().indicator()); }

    // Runs frames until no load is under way.
    void FinishLoad() {
        RunUntil([this] { return scene().LoadingScene == SCENE_TYPE::NONE && !engine().scenes().isLoading(); });
    }
    void Enter(SCENE_TYPE type) {
        ASSERT_TRUE(scene().GoToScene(type));
        FinishLoad();
    }

    Global* root = nullptr;
    std::vector<std::string> loads;
    std::optional<engine::Subscription> loaded;
};

TEST_F(GlobalSceneTest, ASecondRequestForTheSceneBeingLoadedIsIgnored) {
    auto first = scene().GoToScene(SCENE_TYPE::LobbyScene);
    ASSERT_TRUE(first);
    EXPECT_FALSE(scene().GoToScene("LobbyScene"));
    EXPECT_TRUE(indicator().IsShow());
    EXPECT_EQ(indicator().type(), INDICATOR_TYPE::FULL);
    EXPECT_FALSE(indicator().showsValue());
    FinishLoad();
    EXPECT_TRUE(first->isDone());
    EXPECT_THAT(loads, ElementsAre(GlobalScene::EmptySceneName, "LobbyScene")) << "through the empty scene";
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "LobbyScene");
    EXPECT_EQ(scene().LastLoadedScene, SCENE_TYPE::LobbyScene);
    EXPECT_FALSE(scene().GoToScene(SCENE_TYPE::NONE)) << "NONE while nothing loads";
    EXPECT_EQ(loads.size(), 2u);
    // Once it is loaded, the same scene may be asked for again.
    EXPECT_TRUE(scene().GoToScene(SCENE_TYPE::LobbyScene));
}

TEST_F(GlobalSceneTest, TheSwitchNamesTheNewSceneAtOnceAndKeepsThePreviousMainScene) {
    Enter(SCENE_TYPE::LobbyScene);
    EXPECT_EQ(scene().PreviouslyScene, SCENE_TYPE::NONE);
    ASSERT_TRUE(scene().GoToScene(SCENE_TYPE::PuxsGameScene));
    EXPECT_EQ(scene().PreviouslyScene, SCENE_TYPE::LobbyScene);
    EXPECT_EQ(scene().CurrentMainScene(), SCENE_TYPE::PuxsGameScene);
    EXPECT_EQ(scene().CurrentScene(), SCENE_TYPE::PuxsGameScene);
    EXPECT_EQ(scene().LoadingScene, SCENE_TYPE::PuxsGameScene);
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "LobbyScene") << "the engine has not switched yet";
    EXPECT_EQ(play().gameMode.Value(), proto::GAME_MODE_SINGLE);
    EXPECT_EQ(play().gameState.Value(), GameState::Loading);
    FinishLoad();
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "PuxsGameScene");
}

TEST_F(GlobalSceneTest, EachTargetSetsItsModeAndItsState) {
    const struct {
        SCENE_TYPE target;
        proto::GameMode mode;
        GameState state;
    } cases[] = {
        {SCENE_TYPE::PuxmMainScene, proto::GAME_MODE_MULTI, GameState::Play},  // state left as it was
        {SCENE_TYPE::PuxmGameScene, proto::GAME_MODE_MULTI, GameState::None},
        {SCENE_TYPE::PuxsGameScene, proto::GAME_MODE_SINGLE, GameState::Loading},
        {SCENE_TYPE::LobbyScene, proto::GAME_MODE_SINGLE, GameState::Loading},
        {SCENE_TYPE::LoginScene, proto::GAME_MODE_SINGLE, GameState::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GlobalScene::GetSceneName(c.target));
        play().SetGameState(GameState::Play);
        Enter(c.target);
        EXPECT_EQ(play().gameMode.Value(), c.mode);
        EXPECT_EQ(play().gameState.Value(), c.state);
        EXPECT_EQ(play().User[0].gameState.Value(), c.state);
    }
}

TEST_F(GlobalSceneTest, ProgressRunsFromMinToMaxAtItsSpeed) {
    const struct {
        float min, max, speed;
        double elapsed;
        float progress;
    } cases[] = {
        {0, 1, 0, 5, 0},          // a stage or the login: held at 0
        {1, 1, 1, 5, 1},          // the lobby: max equals min
        {0, 1, 1, 0.5, 0.5f},     //
        {0, 1, 1, 3, 1},          // held at max
        {0.2f, 0.6f, 0.1f, 1, 0.45f},  // speed over the width: 0.2 + 1 * 0.1 / 0.4
        {0.2f, 0.6f, 1, 1, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_NEAR(GlobalScene::LoadProgress(c.min, c.max, c.speed, c.elapsed), c.progress, 1e-6);
    }

    // In a load: the first frame at min, then one fixed step (0.02 s) per frame.
    root->Indicator().Show(INDICATOR_TYPE::FULL, true);
    ASSERT_TRUE(scene().GoToScene(SCENE_TYPE::LobbyScene, 0, 1, 2.5f));
    std::vector<float> shown = {indicator().value()};
    while (scene().LoadingScene != SCENE_TYPE::NONE && shown.size() < 20) {
        engine().Frame(1.0 / 60);
        shown.push_back(indicator().value());
    }
    ASSERT_GE(shown.size(), 3u);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_NEAR(shown[i], 0.05f * static_cast<float>(i), 1e-5) << "frame " << i;
    }
}

TEST_F(GlobalSceneTest, AFailedLoadIsReportedAndTheFlowReturnsToTheLogin) {
    std::vector<std::string> reports;
    ErrorReport::SetSink([&](int, std::string_view message, std::string_view) { reports.emplace_back(message); });
    Enter(SCENE_TYPE::LobbyScene);
    loads.clear();
    EXPECT_FALSE(scene().GoToScene(SCENE_TYPE::BuddyPopup)) << "the engine has no such scene";
    ErrorReport::SetSink({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("BuddyPopup"));
    EXPECT_EQ(scene().LoadingScene, SCENE_TYPE::LoginScene) << "the way back is under way";
    FinishLoad();
    EXPECT_EQ(scene().CurrentMainScene(), SCENE_TYPE::LoginScene);
    EXPECT_EQ(scene().CurrentScene(), SCENE_TYPE::LoginScene);
    EXPECT_EQ(scene().PreviouslyScene, SCENE_TYPE::LobbyScene);
    EXPECT_FALSE(indicator().IsShow()) << "never left behind the indicator";
    EXPECT_EQ(loads.back(), "LoginScene");
}

class SceneWithoutLoginTest : public GlobalSceneTest {
protected:
    std::vector<const char*> SceneNames() const override { return {GlobalScene::EmptySceneName, "LobbyScene"}; }
};

TEST_F(SceneWithoutLoginTest, AFailingLoginSceneIsOnlyReported) {
    Enter(SCENE_TYPE::LobbyScene);
    std::vector<std::string> reports;
    ErrorReport::SetSink([&](int, std::string_view message, std::string_view) { reports.emplace_back(message); });
    EXPECT_FALSE(scene().GoToScene(SCENE_TYPE::LoginScene));
    ErrorReport::SetSink({});
    EXPECT_EQ(scene().LoadingScene, SCENE_TYPE::NONE);
    EXPECT_EQ(scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
    EXPECT_FALSE(indicator().IsShow());
    ASSERT_EQ(reports.size(), 1u) << "no loop back to itself";
    EXPECT_THAT(reports[0], HasSubstr("LoginScene"));
}

TEST_F(GlobalSceneTest, ExtraScenesGoOnTopAndComeOffAgain) {
    Enter(SCENE_TYPE::LobbyScene);
    std::vector<int> done;
    auto load = [&](SCENE_TYPE type, int value) {
        scene().LoadSceneAsync(type, true, true, [&](int v) { done.push_back(v); }, value, 0, 0, 0);
        EXPECT_EQ(scene().LoadingScene, type);
        EXPECT_EQ(scene().CurrentScene(), type);
        FinishLoad();
    };
    load(SCENE_TYPE::ScoutPopup, 7);
    EXPECT_THAT(done, ElementsAre(7));
    EXPECT_EQ(scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
    EXPECT_EQ(scene().PreviouslyScene, SCENE_TYPE::NONE) << "an extra scene is no switch";
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "ScoutPopup");
    load(SCENE_TYPE::Cutscene, 8);
    load(SCENE_TYPE::ScoutPopup, 9);
    EXPECT_THAT(scene().CurAddtiveSceneList(), ElementsAre(SCENE_TYPE::Cutscene, SCENE_TYPE::ScoutPopup));

    int unloaded = 0;
    scene().UnloadScene(SCENE_TYPE::Cutscene, [&] { ++unloaded; });
    RunUntil([&] { return unloaded == 1; });
    EXPECT_EQ(scene().CurrentScene(), SCENE_TYPE::LobbyScene);
    EXPECT_THAT(scene().CurAddtiveSceneList(), ElementsAre(SCENE_TYPE::ScoutPopup));
    EXPECT_EQ(engine().scenes().GetSceneByName("Cutscene"), nullptr);

    scene().UnloadScene(SCENE_TYPE::BuddyPopup, [&] { ++unloaded; });
    engine().RunFrames(3);
    EXPECT_EQ(unloaded, 1) << "a scene that is not loaded: no callback";
}

// A scene root that records its back key.
class RecordingSceneRoot final : public SceneBase {
public:
    void EventPrevKey() override { ++backKeys; }
    int backKeys = 0;

protected:
    void Start() override { StartTask(OnStart()); }
};

TEST_F(GlobalSceneTest, TheBackKeyReachesTheSceneRootWhenNothingBeforeItTakesIt) {
    RecordingSceneRoot* sceneRoot = nullptr;
    engine().scenes().RegisterScene("LobbyScene", [&](engine::Scene&) {
        sceneRoot = engine().CreateObject("LobbyScene")->AddComponent<RecordingSceneRoot>();
    });
    Enter(SCENE_TYPE::LobbyScene);
    engine().Frame(1.0 / 60);
    ASSERT_NE(sceneRoot, nullptr);
    ASSERT_EQ(scene().sceneBase(), sceneRoot) << "registered when its scene started";

    bool popupTakes = false;
    int systemBacks = 0;
    bool systemCanGoBack = false;
    GlobalServices s;
    s.popupBackKey = [&] { return popupTakes; };
    s.systemCanGoBack = [&] { return systemCanGoBack; };
    s.systemGoBack = [&] { ++systemBacks; };
    Global::SetServices(std::move(s));
    auto press = [&](bool escape) {
        if (escape) {
            engine().input().InjectKey(engine::KeyCode::Escape, true);
        } else {
            engine().input().InjectBackKey();
        }
        engine().Frame(1.0 / 60);
        if (escape) engine().input().InjectKey(engine::KeyCode::Escape, false);
        engine().Frame(1.0 / 60);
    };

    press(false);
    EXPECT_EQ(sceneRoot->backKeys, 0) << "not on this platform";
    engine().application().SetPlatform(engine::RuntimePlatform::Android);
    press(false);
    press(true);
    EXPECT_EQ(sceneRoot->backKeys, 2);
    popupTakes = true;
    press(false);
    EXPECT_EQ(sceneRoot->backKeys, 2);
    systemCanGoBack = true;
    press(false);
    EXPECT_EQ(systemBacks, 1);
    EXPECT_EQ(sceneRoot->backKeys, 2);
}

}  // namespace
}  // namespace tavor::test
