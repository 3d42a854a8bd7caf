/*
 * Runs the scene loader against scenes registered with tiny builders instead of real content. Each
 * test requests a load, steps the engine by a few frames and then reads the loader's state. The
 * event world's builder creates a root object carrying WorldScene, whose static flag decides when
 * that scene counts as initialized.
 */
#include "ui/v2/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace tavor {
namespace {

class WorldScene : public V2::Scene::SceneBase {
public:
    // Static because the builder creates the component during a load, before a test could hold a
    // pointer to it. It outlives the scene, so SetUp has to clear it.
    static inline bool ready = false;
    bool Initialized() const override { return ready && SceneBase::Initialized(); }

protected:
    void Awake() override {
        SceneBase::Awake();
        // Marks the base part as done at once, which leaves the ready flag as the one condition a
        // test controls.
        SetInitialized(true);
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        WorldScene::ready = false;
        auto& scenes = engine::Engine::Instance().scenes();
        scenes.RegisterScene("LobbyScene", [](engine::Scene&) {});
        scenes.RegisterScene("PuxsGameScene", [](engine::Scene&) {});
        scenes.RegisterScene("AstrineEventWorld", [](engine::Scene&) {
            engine::GameObject::Create("AstrineEventWorld")->AddComponent<WorldScene>();
        });
        loader = SceneLoader::Inst();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Loads through the engine and not through the loader, whose scene stack still records these
    // visits.
    void Visit(const std::string& name) {
        engine::Engine::Instance().scenes().LoadScene(name);
        engine::Engine::Instance().RunFrames(3);
    }

    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, NamesConvertOnlyForV2Members) {
    EXPECT_EQ(SceneLoader::ConvertSceneNameToSceneV2("AstrineEventWorld"), SCENE_TYPE_V2::AstrineEventWorld);
    EXPECT_EQ(SceneLoader::ConvertSceneNameToSceneV2("LobbyScene"), SCENE_TYPE_V2::None);
    EXPECT_EQ(SceneLoader::ConvertSceneNameToSceneV2("None"), SCENE_TYPE_V2::None);
    EXPECT_TRUE(SceneLoader::IsSceneTypeV2("AstrineEventWorld"));
    EXPECT_FALSE(SceneLoader::IsSceneTypeV2("None"));
}

TEST_F(SceneLoaderTest, ALoadWaitsUntilTheSceneReportsReady) {
    loader->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    engine::Engine::Instance().RunFrames(5);
    EXPECT_EQ(loader->CurrentScene(), "AstrineEventWorld");
    // The scene is already current after five frames, but the load stays open while the flag is
    // false.
    EXPECT_TRUE(loader->IsLoading());
    WorldScene::ready = true;
    engine::Engine::Instance().RunFrames(1);
    EXPECT_FALSE(loader->IsLoading());
}

TEST_F(SceneLoaderTest, LastWorldReturnsToTheEventWorldOnlyAfterOne) {
    Visit("LobbyScene");
    Visit("PuxsGameScene");
    loader->LoadLastWorld();
    engine::Engine::Instance().RunFrames(3);
    EXPECT_EQ(loader->CurrentScene(), "PuxsGameScene");

    WorldScene::ready = true;
    Visit("AstrineEventWorld");
    Visit("PuxsGameScene");
    loader->LoadLastWorld();
    engine::Engine::Instance().RunFrames(3);
    EXPECT_EQ(loader->CurrentScene(), "AstrineEventWorld");
    // Repeated visits stay in the stack. The first LoadLastWorld call added no entry, as no event
    // world had been visited by then.
    EXPECT_EQ(loader->SceneStack(), (std::vector<std::string>{"LobbyScene", "PuxsGameScene", "AstrineEventWorld",
                                                               "PuxsGameScene", "AstrineEventWorld"}));
}

TEST_F(SceneLoaderTest, AV2SceneWithoutItsRootEndsTheLoad) {
    // Registers the name again with a builder that makes no root. The ready flag is still false,
    // so the load has to end without a scene reporting itself initialized.
    engine::Engine::Instance().scenes().RegisterScene("AstrineEventWorld", [](engine::Scene&) {});
    loader->LoadSceneAsync(SCENE_TYPE_V2::AstrineEventWorld);
    engine::Engine::Instance().RunFrames(4);
    EXPECT_FALSE(loader->IsLoading());
}

}  // namespace
}  // namespace tavor
