// The icon on top of the event world: an overlay the UI manager shows and
// hides; tapped outside the event world it loads the event world's scene.
// (Inside it, the tap goes to the lobby through the root's scene flow: see
// tests/tools/EventEntryRoadTest.cpp.)
#include "world/event/astrine/AstrineEventIconController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"

namespace tavor::test {
namespace {

class ReadyWorld final : public V2::Scene::SceneBase {
protected:
    void Awake() override {
        SceneBase::Awake();
        SetInitialized(true);
    }
};

class AstrineEventIconControllerTest : public ::testing::Test {
protected:
    // The engine is a single shared instance, so it is reset before anything is registered and
    // again after the test.
    void SetUp() override {
        engine::Engine::ResetForTests();
        auto& e = engine::Engine::Instance();
        e.scenes().RegisterScene("LobbyScene", [](engine::Scene&) {});
        e.scenes().RegisterScene("AstrineEventWorld", [](engine::Scene&) {
            engine::GameObject::Create("AstrineEventWorld")->AddComponent<ReadyWorld>();
        });
        // ShowUI is given just a type, so the prototype's path has to end in that type's name to
        // be found.
        engine::GameObject& prototype =
            e.resources().CreatePrototype(std::string(UIManager::UIResourcePath) + "/AstrineEventIconController");
        prototype.AddComponent<engine::RectTransform>();
        auto* icon = prototype.AddComponent<AstrineEventIconController>();
        engine::GameObject* button = engine::GameObject::Create("Button", &prototype.transform());
        button->AddComponent<engine::Image>();
        icon->_button = button->AddComponent<engine::Button>();
        loader = SceneLoader::Inst();
        e.scenes().LoadScene("LobbyScene");
        e.RunFrames(2);
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    SceneLoader* loader = nullptr;
};

TEST_F(AstrineEventIconControllerTest, ShownByTheUIManagerItsTapOutsideTheEventWorldLoadsIt) {
    UIManager* ui = UIManager::Inst();
    ui->ShowUI<AstrineEventIconController>();
    auto* icon = ui->GetUI<AstrineEventIconController>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->gameObject().activeInHierarchy());
    engine::Engine::Instance().RunFrames(1);

    ASSERT_TRUE(icon->_button->Click());
    // The tap merely starts the load, which needs several frames to end.
    engine::Engine::Instance().RunFrames(6);
    EXPECT_EQ(loader->CurrentScene(), "AstrineEventWorld");
    EXPECT_FALSE(loader->IsLoading());

    // Hiding deactivates the object without destroying it, so the pointer can still be read.
    ui->HideUI<AstrineEventIconController>();
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

}  // namespace
}  // namespace tavor::test
