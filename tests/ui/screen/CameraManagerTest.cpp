/*
 * Checks how the manager finds the UI camera and how FadeCamera moves its opacity. The search
 * depends on the order of the scene's objects, their active state and the culling mask, so the
 * tests build small scenes that differ in just these. The fade test steps the engine by 1/60 s and
 * compares the component's opacity with the value handed to the camera's image material.
 */
#include "ui/screen/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "ui/UiFixture.h"
#include "ui/screen/FadeCamera.h"

namespace tavor {
namespace {

using engine::Camera;

class CameraManagerTest : public test::UiFixture {
protected:
    Camera* AddCamera(const char* name, int mask, engine::Transform* parent = nullptr) {
        auto* go = engine().CreateObject(name, parent);
        auto* camera = go->AddComponent<Camera>();
        camera->cullingMask = mask;
        return camera;
    }
    // The culling mask holds one bit per layer, so the layer's index has to be shifted into place.
    int uiMask() const { return 1 << engine::LayerMask::NameToLayer("UI"); }
};

// World lacks the UI layer and HiddenUi is inactive, so both are passed over. Ui sits under RootB,
// which precedes LaterUi among the roots, and therefore wins.
TEST_F(CameraManagerTest, FindsTheFirstActiveCameraDrawingTheUiLayer) {
    AddCamera("World", 1);
    auto* rootB = engine().CreateObject("RootB");
    auto* hidden = AddCamera("HiddenUi", uiMask(), &rootB->transform());
    hidden->gameObject().SetActive(false);
    auto* ui = AddCamera("Ui", uiMask(), &rootB->transform());
    AddCamera("LaterUi", uiMask());

    auto* manager = CameraManager::Inst();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->UICamera.Value().Get(), ui);
    manager->ResetAll();
    // ResetAll drops the found camera without searching again, although Ui is still in the scene.
    EXPECT_EQ(manager->UICamera.Value().Get(), nullptr);
}

TEST_F(CameraManagerTest, SearchesAgainInEachLoadedSceneAndFindsNoneWithoutUiCamera) {
    engine().scenes().RegisterScene("NoUi", [this](engine::Scene&) { AddCamera("World", 1); });
    engine().scenes().RegisterScene("WithUi", [this](engine::Scene&) { AddCamera("Ui", uiMask()); });
    AddCamera("StartUi", uiMask());
    auto* manager = CameraManager::Inst();
    EXPECT_NE(manager->UICamera.Value().Get(), nullptr);

    engine().scenes().LoadScene("NoUi");
    ASSERT_TRUE(engine().RunUntil([] { return !engine::Engine::Instance().scenes().isLoading(); }, 20));
    EXPECT_EQ(manager->UICamera.Value().Get(), nullptr);

    engine().scenes().LoadScene("WithUi");
    ASSERT_TRUE(engine().RunUntil([] { return !engine::Engine::Instance().scenes().isLoading(); }, 20));
    ASSERT_NE(manager->UICamera.Value().Get(), nullptr);
    EXPECT_EQ(manager->UICamera.Value()->gameObject().name(), "Ui");
}

TEST_F(CameraManagerTest, FadeRunsOnGameTimeAndReversesFromTheCurrentOpacity) {
    auto* camera = AddCamera("Story", 1);
    auto* fade = camera->gameObject().AddComponent<FadeCamera>();
    fade->opacity = 0;
    fade->FadeIn(1.0f);
    engine().RunFrames(30, 1.0 / 60);  // half way
    EXPECT_NEAR(fade->opacity, 0.5f, 0.02f);
    EXPECT_EQ(camera->imageMaterial().shaderName(), FadeCamera::ShaderName);
    // A missing property reads as -1, which is no valid opacity, so the comparison fails instead
    // of passing by chance.
    EXPECT_NEAR(camera->imageMaterial().GetFloat(FadeCamera::OpacityProperty).value_or(-1), fade->opacity, 1e-6);

    const float from = fade->opacity;
    fade->FadeOut(1.0f);
    // The fade-out starts from about 0.5, not from 1, so reversing midway causes no jump.
    EXPECT_FLOAT_EQ(fade->startOpacity, from);
    // These 90 frames last 1.5 s, longer than the fade of 1 s, so the opacity must have stopped at
    // 0.
    engine().RunFrames(90, 1.0 / 60);
    EXPECT_FLOAT_EQ(fade->opacity, 0.0f);
    EXPECT_FALSE(fade->isFading);

    fade->FadeIn(0.5f);
    engine().RunFrames(60, 1.0 / 60);
    EXPECT_FLOAT_EQ(fade->opacity, 1.0f);
    // Fully opaque: the image passes unchanged.
    EXPECT_FALSE(static_cast<bool>(camera->imageMaterial()));
}

}  // namespace
}  // namespace tavor
