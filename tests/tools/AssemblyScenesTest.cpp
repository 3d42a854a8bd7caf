// The whole client as the assembly builds it, over the development server:
// the login road to the lobby, then every other scene in turn. No component
// may lack a hook it cannot work without (the hooks of features still to
// come are expected, and each expectation must still be met), and the log
// holds none of the lines that mean a piece is idle.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "foundation/RequiredHooks.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {
namespace {

// Drives the assembled client through its scenes and inspects the result: the hooks after a tour
// of scenes, the lobby's object graph, and the order in which things end at shutdown. Each test
// starts its own DevServer, then the host, then waits for the lobby, since the later lookups need
// a loaded lobby. Visit requests a scene and runs frames until the log names it. For the shutdown,
// probes placed in the loaded scenes write to shared results that the test reads after their
// objects are gone.
class AssemblyScenesTest : public LoginRoadFixture {
protected:
    ::testing::AssertionResult Visit(SCENE_TYPE type, bool additive) {
        const std::string name = GlobalScene::GetSceneName(type);
        GlobalScene& scenes = Global::Inst().Scene();
        if (additive) {
            scenes.LoadSceneAsync(type, true, true, {}, 0, 0.0f, 1.0f, 1.0f);
        } else {
            scenes.GoToScene(type);
        }
        // The log keeps earlier loads, so a scene seen before needs one more line, not just any
        // line. If the lobby's line is there once, before is 1 and the wait ends at 2.
        const int before = Count("scene " + name);
        if (RunUntil([&] { return Count("scene " + name) > before; }, 400)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " did not load\n" << All();
    }
};

TEST_F(AssemblyScenesTest, EverySceneIsBuiltWithEveryRequiredHook) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // These replace the main scene one after another; the lobby comes last, so the additive scenes
    // below load over it.
    for (SCENE_TYPE type : {SCENE_TYPE::BuddyPopup, SCENE_TYPE::PuxsGameScene, SCENE_TYPE::PuxmMainScene,
                            SCENE_TYPE::PuxmGameScene, SCENE_TYPE::LobbyScene}) {
        ASSERT_TRUE(Visit(type, false));
    }
    for (SCENE_TYPE type : {SCENE_TYPE::ScoutPopup, SCENE_TYPE::Cutscene}) ASSERT_TRUE(Visit(type, true));

    // Read after the tour, so that what the visited scenes built is covered. The check works both
    // ways: an unexpected gap fails, and so does an expected gap that has since been filled.
    const SeamCheck& seams = host->client()->Seams();
    EXPECT_EQ(seams.Missing(), std::vector<std::string>{}) << All();
    EXPECT_EQ(seams.UnmetExpectations(), std::vector<std::string>{})
        << "these hooks are set now: take them off the pending list";
    // Counted over the whole log, so a line from the login or from any visited scene fails the
    // test too.
    for (const char* idle : {"missing hook", "cannot load message file", "no interface to open",
                             "Not supported language code"}) {
        EXPECT_EQ(Count(idle), 0) << idle << "\n" << All();
    }
}

TEST_F(AssemblyScenesTest, TheLobbyIsItsOwnSceneRootWithTheWorldMapAndEveryHookWired) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    LobbyWorld* world = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked up again on each pass, because the world may not exist yet; the last pass
            // leaves the pointer used below.
            world = engine::FindObjectOfType<LobbyWorld>();
            return world && world->IsOpenedDrestleNotice();
        },
        400))
        << All();
    auto* scene = engine::FindObjectOfType<LobbyScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Global::Inst().Scene().CurrentMainScene(), SCENE_TYPE::LobbyScene);
    // Scene and world must point at each other, and at the very objects found in the engine, not
    // at second copies.
    EXPECT_EQ(scene->world, world);
    EXPECT_EQ(world->lobbyScene, scene);
    ASSERT_NE(scene->menu, nullptr);
    ASSERT_NE(scene->naviWorldList, nullptr);
    EXPECT_EQ(scene->naviWorldList->lobbyScene, scene);
    ASSERT_NE(scene->blocker, nullptr);
    EXPECT_FALSE(scene->blocker->activeSelf());
    EXPECT_EQ(scene->InputBlockCount, 0);

    // The map view, its drag controller and tween, the pools' and the
    // chapters' templates.
    LobbyWorldMap* map = world->worldMap;
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->Dragging(), nullptr);
    EXPECT_NE(map->Tweener(), nullptr);
    EXPECT_NE(map->character, nullptr);
    EXPECT_NE(map->stageBaseTemplate, nullptr);
    EXPECT_NE(map->coinTemplate, nullptr);
    EXPECT_NE(map->friendIconTemplate, nullptr);
    EXPECT_TRUE(map->stageBasePool && map->lobbyCoinPool && map->friendIconPool);
    // The members have different types; as plain addresses they fit one list for the null check.
    for (const void* part : {static_cast<const void*>(world->gate_in), static_cast<const void*>(world->gate_out),
                             static_cast<const void*>(world->castleObj), static_cast<const void*>(world->hiddenStageBaseObj),
                             static_cast<const void*>(world->twowayBox), static_cast<const void*>(world->cloud),
                             static_cast<const void*>(world->questionBoxTemplate)}) {
        EXPECT_NE(part, nullptr);
    }
    // The loop above only records a null and goes on, so this stops the test before the template
    // is dereferenced.
    ASSERT_NE(world->questionBoxTemplate, nullptr);
    const auto* question = world->questionBoxTemplate->GetComponent<QuestionBoxIcon>();
    ASSERT_NE(question, nullptr);

    // Every hook the lobby's parts cannot work without is set.
    for (const HookOwner* owner : {static_cast<const HookOwner*>(world), static_cast<const HookOwner*>(map),
                                   static_cast<const HookOwner*>(scene), static_cast<const HookOwner*>(question)}) {
        // Checks these particular objects directly; the client's own record of missing hooks is
        // checked separately after the loop.
        EXPECT_EQ(CheckRequired(*owner).Missing(), std::vector<std::string>{}) << owner->HookOwnerName();
    }
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
    // The start-up is over: the indicator is down and the map shows a chapter.
    EXPECT_FALSE(Global::Inst().Indicator().IsShow());
    EXPECT_NE(map->CurrentChapter(), nullptr) << All();
}

// Notes, when its object ends, which main scene the root's scene store
// names then (nothing when there is no root).
class RootStoreProbe final : public engine::Component {
public:
    // Three outcomes: the outer optional empty means OnDestroy never ran, only the inner empty
    // means it ran with no root, and both set gives the main scene. It is shared because the probe
    // is gone when the test reads it.
    std::shared_ptr<std::optional<std::optional<SCENE_TYPE>>> seen;

protected:
    void OnDestroy() override {
        // Both branches below yield an optional scene type, so the outer optional is filled even
        // without a root. Assigning a bare nullopt would empty it and look as if OnDestroy had not
        // run.
        const Global* root = Global::GetInstance();
        *seen = root ? std::optional<SCENE_TYPE>(root->Scene().CurrentMainScene()) : std::nullopt;
    }
};

TEST_F(AssemblyScenesTest, ShutdownEndsEveryLoadedSceneWhileTheRootIsThere) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // Loaded additively, so the lobby stays and the shutdown has two scenes to end.
    ASSERT_TRUE(Visit(SCENE_TYPE::Cutscene, true));
    auto* lobby = engine::FindObjectOfType<LobbyScene>();
    auto* world = engine::FindObjectOfType<LobbyWorld>();
    ASSERT_TRUE(lobby && world);
    // Refs can still be asked whether their object is alive after the shutdown, when raw pointers
    // would dangle.
    engine::Ref<engine::GameObject> lobbyRoot(&lobby->gameObject());
    engine::Ref<engine::GameObject> worldObject(&world->gameObject());

    struct Probed {
        SCENE_TYPE scene;
        engine::Ref<engine::GameObject> root;
        std::shared_ptr<std::optional<std::optional<SCENE_TYPE>>> seen;
    };
    std::vector<Probed> probes;
    for (SCENE_TYPE type : {SCENE_TYPE::LobbyScene, SCENE_TYPE::Cutscene}) {
        engine::Scene* scene = engine::Engine::Instance().scenes().GetSceneByName(GlobalScene::GetSceneName(type));
        ASSERT_NE(scene, nullptr) << GlobalScene::GetSceneName(type);
        // Calling front() on an empty list is undefined, so a scene without roots must stop the
        // test here.
        ASSERT_GT(scene->rootCount(), 0);
        engine::GameObject* root = scene->GetRootGameObjects().front();
        auto* probe = root->AddComponent<RootStoreProbe>();
        // Set before the shutdown, because OnDestroy writes through this pointer without checking
        // it.
        probe->seen = std::make_shared<std::optional<std::optional<SCENE_TYPE>>>();
        probes.push_back({type, engine::Ref<engine::GameObject>(root), probe->seen});
    }

    // The host object itself stays, so its error text can still be read if the shutdown fails.
    ASSERT_TRUE(host->Shutdown()) << host->error();
    EXPECT_FALSE(lobbyRoot.IsAlive());
    EXPECT_FALSE(worldObject.IsAlive());
    EXPECT_EQ(engine::FindObjectOfType<LobbyScene>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<LobbyWorld>(), nullptr);
    for (const Probed& p : probes) {
        const std::string name = GlobalScene::GetSceneName(p.scene);
        EXPECT_FALSE(p.root.IsAlive()) << name;
        // The order of the checks matters: each one proves that the optional the next line opens
        // holds a value.
        ASSERT_TRUE(p.seen->has_value()) << name << " did not end in the shutdown";
        ASSERT_TRUE(p.seen->value().has_value()) << name << " ended after the root";
        // The lobby is expected for the cutscene's probe as well: an additive load does not change
        // the main scene, and the store must still name it while either scene ends.
        EXPECT_EQ(*p.seen->value(), SCENE_TYPE::LobbyScene) << name;
    }
}

}  // namespace
}  // namespace tavor
