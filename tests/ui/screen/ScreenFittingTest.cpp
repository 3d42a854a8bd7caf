/*
 * Checks the sizing formulas and the components that apply them to cameras, canvases and
 * colliders. ScreenFit holds the pure calculations, tested with a table of screens, while the
 * components are tested by changing the simulated screen and running a frame. The camera sizing
 * component remembers the screen it last handled, so its tests change the screen or re-enable it
 * to force a new calculation.
 */
#include "ui/screen/ScreenFitting.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

using engine::Camera;

class ScreenFittingTest : public test::UiFixture {};

struct SizeCase {
    const char* name;
    int w, h;
    // The expected orthographic size, half the height the camera sees.
    float camSize;
    // The expected height of a canvas 720 units wide, as a whole number.
    int canvasHeight;
};

TEST_F(ScreenFittingTest, WorldCameraSizeAndCanvasHeightFollowTheAspect) {
    const SizeCase cases[] = {
        {"9x16", 1080, 1920, 640, 1280},
        {"9x19.5", 1080, 2340, 780, 1560},
        {"3x4", 1536, 2048, 640, 960},
        {"just_below_9x16", 1000, 1777, 640, 1279},
        {"just_above_9x16", 1000, 1800, 640 * 1800 * 0.5625f / 1000, 1296},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ScreenFit::WorldCamSize(c.w, c.h), c.camSize);
        EXPECT_EQ(ScreenFit::WorldCanvasHeight(c.w, c.h), c.canvasHeight);
    }
}

TEST_F(ScreenFittingTest, CameraAutoSizeSetFollowsScreenChanges) {
    SetScreen(1080, 2340);
    auto* go = Inactive("WorldCamera");
    auto* camera = go->AddComponent<Camera>();
    // An odd viewport, so the later check proves that the component resets it to the full screen.
    camera->rect = {0.1f, 0.1f, 0.5f, 0.5f};
    go->AddComponent<CameraAutoSizeSet>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 780.0f);
    EXPECT_EQ(go->transform().localPosition, engine::Vector3(0, 0, -100));
    EXPECT_EQ(camera->rect, engine::Rect(0, 0, 1, 1));

    // A frame on the old screen first, so that the next one sees a real change of size.
    Frame();
    SetScreen(1080, 1920);
    Frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 640.0f);
    // Unchanged screen: a size set by hand is left alone.
    camera->orthographicSize = 1;
    Frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
}

TEST_F(ScreenFittingTest, WorldCamSizeScalesAndIgnoresNegativeScales) {
    SetScreen(1080, 2340);
    auto* go = engine().CreateObject("Particles");
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = 3;
    auto* fit = go->AddComponent<AutoParticleCamSize>();
    // A negative scale leaves the camera as it was, so the size of 3 set by hand survives the
    // frame.
    fit->orthographicScale = -1;
    Frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);
    fit->orthographicScale = 0.5f;
    // Re-enabling clears the stored size, so the unchanged screen applies.
    fit->SetEnabled(false);
    fit->SetEnabled(true);
    Frame();
    // The world size for this screen is 780, and the scale of 0.5 halves it to 390.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 390.0f);
}

TEST_F(ScreenFittingTest, UICameraPutsOnePixelPerUnitAtTheCorner) {
    SetScreen(1080, 1920);
    auto* go = engine().CreateObject("UICamera");
    auto* camera = go->AddComponent<Camera>();
    go->AddComponent<AutoUICamSize>();
    Frame();
    // The camera sits at half the screen, 540 and 960, with a half height of 960. The world origin
    // then falls on the screen's corner and one unit covers one pixel.
    EXPECT_EQ(go->transform().localPosition, engine::Vector3(540, 960, -100));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 960.0f);
}

TEST_F(ScreenFittingTest, WorldCanvasIsReferenceWideAndScreenAspectHigh) {
    SetScreen(1000, 1777);
    auto* go = engine().CreateObject("WorldCanvas");
    auto* rt = go->AddComponent<engine::RectTransform>();
    go->AddComponent<AutoWorldCanvas>();
    Frame();
    EXPECT_EQ(rt->sizeDelta, engine::Vector2(720, 1279));
    SetScreen(1080, 2340);
    Frame();
    EXPECT_EQ(rt->sizeDelta, engine::Vector2(720, 1560));
}

// The angle is scaled by (1.125 - aspect) / 0.5625, with width over height as the aspect. At 9:16
// the factor is 1. At 1080 x 2340 it is about 1.179, which gives 35.38 degrees. At 3:4 it would be
// 0.667, so the angle is held at the default of 30.
TEST_F(ScreenFittingTest, FieldOfViewWidensOnlyOnTallerScreens) {
    struct Case {
        const char* name;
        int w, h;
        float fov;
    } cases[] = {
        {"9x16", 1080, 1920, 30.0f},
        {"9x19.5", 1080, 2340, 30.0f * (1.125f - 1080.0f / 2340.0f) / 0.5625f},
        {"3x4_clamped", 1536, 2048, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps the previous camera out. The reset comes before SetScreen,
        // so the size is set on the engine that runs the frame.
        engine::Engine::ResetForTests();
        SetScreen(c.w, c.h);
        auto* go = engine().CreateObject("Cam3D");
        auto* camera = go->AddComponent<Camera>();
        auto* fov = go->AddComponent<AutoCamFOV>();
        fov->defaultFOV = 30;
        Frame();
        EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-4);
    }
    EXPECT_NEAR(ScreenFit::FieldOfView(30, 1080.0f / 2340.0f), 35.38f, 0.01f);
}

TEST_F(ScreenFittingTest, BoxColliderTakesTheRectangleSizeWhenEnabled) {
    auto* go = Inactive("Hit");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {200, 80};
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    auto* fit = go->AddComponent<AutoBoxCollider2DFit>();
    go->SetActive(true);
    EXPECT_EQ(box->size, engine::Vector2(200, 80));
    rt->sizeDelta = {50, 60};
    // Switching the component off and on makes it read the rectangle again, which picks up the new
    // size.
    fit->SetEnabled(false);
    fit->SetEnabled(true);
    EXPECT_EQ(box->size, engine::Vector2(50, 60));
}

}  // namespace
}  // namespace tavor
