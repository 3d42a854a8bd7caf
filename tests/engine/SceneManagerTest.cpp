#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class Marker : public Component {};

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().RegisterScene("Title", [](Scene&) { GameObject::Create("TitleRoot")->AddComponent<Marker>(); });
        scenes().RegisterScene("Lobby", [](Scene&) { GameObject::Create("LobbyRoot"); });
        scenes().RegisterScene("Overlay", [](Scene&) { GameObject::Create("OverlayRoot"); });
    }
    SceneManager& scenes() { return engine().scenes(); }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (Scene* s : scenes().loadedScenes()) out.push_back(s->name());
        return out;
    }
};

TEST_F(SceneManagerTest, SingleLoadPassesThroughAnEmptySceneAndKeepsPersistentObjects) {
    std::vector<std::string> events;
    Subscription a = scenes().sceneLoaded().Subscribe(
        [&](const SceneLoadedEvent& e) { events.push_back("loaded " + e.scene->name()); });
    Subscription b = scenes().sceneUnloaded().Subscribe([&](const std::string& n) { events.push_back("unloaded " + n); });

    Ref<GameObject> local(GameObject::Create("local"));
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    EXPECT_EQ(kept->scene(), &scenes().persistentScene());

    auto op = scenes().LoadScene("Title");
    EXPECT_FALSE(op->isDone());
    engine().Frame(0.01);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_FALSE(local);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{SceneManager::kEmptySceneName}));
    EXPECT_EQ(scenes().GetActiveScene().rootCount(), 0);

    engine().Frame(0.01);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Title"}));
    EXPECT_EQ(scenes().GetActiveScene().name(), "Title");
    EXPECT_EQ(scenes().GetActiveScene().GetRootGameObjects().front()->name(), "TitleRoot");
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded Title"}));

    // The next switch destroys the scene's objects but still not the kept one.
    Ref<Marker> marker(engine().FindObjectOfType<Marker>());
    ASSERT_TRUE(marker);
    auto lobby = scenes().LoadScene("Lobby");
    ASSERT_TRUE(engine().RunUntil([&] { return lobby->isDone(); }, 5));
    EXPECT_FALSE(marker);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Lobby"}));
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnload) {
    auto op = scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    Ref<GameObject> base(GameObject::Create("base"));
    engine().RunFrames(SceneManager::kLoadFrames);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled", "Overlay"}));
    EXPECT_EQ(scenes().GetActiveScene().name(), "Untitled");
    Ref<GameObject> overlayRoot(scenes().GetSceneByName("Overlay")->GetRootGameObjects().at(0));
    EXPECT_TRUE(base);

    auto un = scenes().UnloadScene("Overlay");
    engine().Frame(0.01);
    ASSERT_TRUE(un->isDone());
    EXPECT_FALSE(un->failed());
    EXPECT_FALSE(overlayRoot);
    EXPECT_TRUE(base);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled"}));
}

class EndProbe : public Component {
public:
    std::vector<std::string>* ended = nullptr;

protected:
    void OnDestroy() override {
        if (ended) ended->push_back(gameObject().name());
    }
};

TEST_F(SceneManagerTest, EmptyingTheLoadedScenesEndsTheLastLoadedFirstAndKeepsThePersistentObjects) {
    std::vector<std::string> ended;
    const auto probe = [&](const char* name) { GameObject::Create(name)->AddComponent<EndProbe>()->ended = &ended; };
    probe("base1");
    probe("base2");
    auto op = scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    engine().RunFrames(SceneManager::kLoadFrames);
    ASSERT_TRUE(op->isDone());
    scenes().GetSceneByName("Overlay")->GetRootGameObjects().at(0)->AddComponent<EndProbe>()->ended = &ended;
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);

    scenes().EmptyLoadedScenes();
    EXPECT_EQ(ended, (std::vector<std::string>{"OverlayRoot", "base2", "base1"}));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled", "Overlay"}));
    for (Scene* scene : scenes().loadedScenes()) EXPECT_EQ(scene->rootCount(), 0) << scene->name();
    EXPECT_TRUE(Ref<GameObject>(kept));
}

TEST_F(SceneManagerTest, UnknownScenesAndUnloadingTheLastSceneFail) {
    auto op = scenes().LoadScene("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(LoggedError("Nowhere"));
    EXPECT_TRUE(scenes().UnloadScene("Nowhere")->failed());
    EXPECT_TRUE(scenes().UnloadScene(SceneManager::kPersistentSceneName)->failed());

    auto last = scenes().UnloadScene("Untitled");
    engine().Frame(0.01);
    EXPECT_TRUE(last->isDone());
    EXPECT_TRUE(last->failed());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Untitled"}));
}

TEST_F(SceneManagerTest, FindObjectOfTypeSeesActiveObjectsInSceneOrderAndSkipsDoomedOnes) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->AddComponent<Marker>();
    inactive->SetActive(false);
    EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);

    GameObject* persistent = GameObject::Create("p");
    auto* pm = persistent->AddComponent<Marker>();
    DontDestroyOnLoad(persistent);
    GameObject* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform())->AddComponent<Marker>();
    // Loaded scenes come before the persistent one.
    EXPECT_EQ(engine().FindObjectOfType<Marker>(), child);
    EXPECT_EQ(engine().FindObjectsOfType<Marker>().size(), 2u);

    Destroy(parent);
    EXPECT_EQ(engine().FindObjectOfType<Marker>(), pm);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadRefusesChildObjects) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    DontDestroyOnLoad(child);
    EXPECT_EQ(child->scene(), &scenes().GetActiveScene());
    ASSERT_FALSE(Debug::Entries().empty());
    EXPECT_EQ(Debug::Entries().back().kind, LogKind::Warning);
}

}  // namespace
}  // namespace tavor::engine::testing
