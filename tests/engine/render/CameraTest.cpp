/*
 * Exercises the camera from coordinate mapping to frame rendering. The first tests convert points
 * and rays between screen, viewport and world for both projections, with the pixel rectangle and
 * aspect derived from the screen or a render target. The later ones run engine frames and observe,
 * through image effects and render counts, which cameras draw and in what order. Camera depth sets
 * that order, and scene order settles equal depths.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class CameraTest : public EngineTest {
protected:
    // orthoSize is half the height of the view in world units; the width follows from the aspect.
    Camera* MakeCamera(Vector3 at, float orthoSize) {
        GameObject* o = GameObject::Create("camera");
        o->transform().localPosition = at;
        auto* c = o->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = orthoSize;
        return c;
    }
};

// Compares each component within 1e-3, because the mappings go through float arithmetic; the label
// tells which case failed.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

TEST_F(CameraTest, OrthographicScreenAndWorldPointsMapBothWays) {
    ASSERT_TRUE(engine().screen().SetResolution(1080, 1920));
    struct Case {
        const char* name;
        Vector3 cameraAt;
        float size;
        Vector3 screen;  // z: depth
        Vector3 world;
    };
    // At size 960 on a 1920 pixel high screen one pixel is one unit. Screen x 810 is 270 right of
    // the middle at 540, hence world x 270. The z of a screen point is the distance in front of
    // the camera, so depth 100 from z = -100 lands on z = 0.
    const Case cases[] = {
        // A world camera: 640 units high at 9:16 would be 1280; here 960 half height.
        {"centre", {0, 0, -100}, 960, {540, 960, 100}, {0, 0, 0}},
        {"lower left", {0, 0, -100}, 960, {0, 0, 100}, {-540, -960, 0}},
        {"upper right quarter", {0, 0, -100}, 960, {810, 1440, 100}, {270, 480, 0}},
        // The interface camera: one unit per pixel, origin at the lower left.
        {"interface camera", {540, 960, -100}, 960, {123, 456, 100}, {123, 456, 0}},
        {"moved camera", {10, -20, -5}, 5, {540, 960, 5}, {10, -20, 0}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.cameraAt, c.size);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        // Removes the camera at once, so the cases do not pile up cameras in the scene.
        DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRectPicksThePixelRectangleAndTheAspect) {
    ASSERT_TRUE(engine().screen().SetResolution(1000, 1000));
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    // The rectangle is given in fractions of the screen: the right half is 500 x 1000 pixels,
    // aspect 0.5. With a half height of 5 the half width is 2.5, so pixel (500, 0) maps to (-2.5,
    // -5).
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelRect(), Rect(500, 0, 500, 1000));
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    ExpectNear(cam->ScreenToWorldPoint({750, 500, 10}), {0, 0, 0}, "middle of the right half");
    ExpectNear(cam->ScreenToWorldPoint({500, 0, 10}), {-2.5f, -5, 0}, "its lower left corner");
    ExpectNear(cam->WorldToViewportPoint({2.5f, 5, 0}), {1, 1, 10}, "upper right in viewport units");

    // Horizontally -0.5..0.5 is cut to 0..0.5 and vertically 0.25..2.25 to 0.25..1, which leaves
    // 500 x 750 pixels.
    cam->rect = Rect(-0.5f, 0.25f, 1, 2);  // clamped into the screen
    EXPECT_EQ(cam->pixelRect(), Rect(0, 250, 500, 750));

    // A render target replaces the screen as the base of the pixel rectangle, so the aspect
    // becomes 256 / 512.
    cam->targetTexture = Texture::CreateRenderTarget("model", 256, 512);
    cam->rect = Rect(0, 0, 1, 1);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 256, 512));
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    // The resolution changes after the camera exists and no frame runs in between, so the aspect
    // cannot be a value fixed at creation or refreshed per frame.
    ASSERT_TRUE(engine().screen().SetResolution(1080, 1920));
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    ASSERT_TRUE(engine().screen().SetResolution(1920, 1080));
    EXPECT_NEAR(cam->aspect(), 1.7778f, 1e-4);
    EXPECT_EQ(cam->pixelWidth(), 1920);
}

TEST_F(CameraTest, PerspectiveViewWidensWithDepth) {
    ASSERT_TRUE(engine().screen().SetResolution(1000, 1000));
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    cam->orthographic = false;
    cam->fieldOfView = 90;  // half height = depth
    ExpectNear(cam->ScreenToWorldPoint({500, 1000, 10}), {0, 10, 0}, "top edge at depth 10");
    // Depth 20 from z = -10 reaches z = 10, where the view is 20 units wide to either side.
    ExpectNear(cam->ScreenToWorldPoint({1000, 500, 20}), {20, 0, 10}, "right edge at depth 20");
    // At depth 10 the half height is 10, so an offset of 5 covers half of the 500 pixels from the
    // middle: 500 + 250 = 750.
    ExpectNear(cam->WorldToScreenPoint({5, 5, 0}), {750, 750, 10}, "back to the screen");

    // The right edge of a 90 degree view at aspect 1 lies 45 degrees off the axis, which gives
    // equal x and z parts of sqrt(0.5) once normalised.
    const Ray ray = cam->ScreenPointToRay({1000, 500, 0});
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5);
    ExpectNear(ray.direction, {static_cast<float>(std::sqrt(0.5)), 0, static_cast<float>(std::sqrt(0.5))}, "dir");
    EXPECT_NEAR(ray.origin.z, -10 + cam->nearClipPlane, 1e-4);  // starts on the near plane
}

TEST_F(CameraTest, OrthographicRayRunsStraightIntoTheView) {
    ASSERT_TRUE(engine().screen().SetResolution(1080, 1920));
    Camera* cam = MakeCamera({0, 0, -100}, 960);
    // Here the pixel shifts the origin, by (270, 480), and leaves the direction alone; in the
    // perspective view it turns the direction.
    const Ray ray = cam->ScreenPointToRay({810, 1440, 0});
    ExpectNear(ray.direction, {0, 0, 1}, "direction");
    ExpectNear(ray.origin, {270, 480, -100 + cam->nearClipPlane}, "origin");
}

TEST_F(CameraTest, CullingMaskDecidesWhatACameraDrawsAndCamerasComeByDepth) {
    // Created before the world camera but with the greater depth, so the final list shows sorting
    // by depth rather than by creation.
    Camera* ui = MakeCamera({}, 5);
    ui->cullingMask = LayerMask::GetMask({"UI"});
    ui->depth = 2;
    Camera* world = MakeCamera({}, 5);
    world->cullingMask = LayerMask::GetMask({"Default", "World"});
    world->depth = -1;
    Camera* off = MakeCamera({}, 5);
    off->SetEnabled(false);
    EXPECT_TRUE(ui->Draws(LayerMask::NameToLayer("UI")));
    EXPECT_FALSE(ui->Draws(LayerMask::NameToLayer("World")));
    EXPECT_TRUE(world->Draws(0));
    // Layers run from 0 to 31; 32 has no bit in the mask and must answer false instead of shifting
    // out of range.
    EXPECT_FALSE(world->Draws(32));
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, ui}));
}

TEST_F(CameraTest, EachFrameRendersEveryLiveCameraThroughItsImageEffects) {
    Camera* cam = MakeCamera({}, 5);
    Camera* off = MakeCamera({}, 5);
    off->gameObject().SetActive(false);
    Material fade = Material::Create("Hidden/FadeCameraShader");
    float opacity = 1.0f;
    // The lambda captures opacity and the material by reference, so the change made between frames
    // reaches the next render. Its returned material is what imageMaterial reports afterwards.
    auto effect = cam->AddImageEffect([&](Camera&) {
        // Opacity 1 passes the image on unchanged.
        if (opacity == 1.0f) return Material();
        fade.SetFloat("_opacity", opacity);
        return fade;
    });

    engine().Frame(1.0 / 60);
    EXPECT_EQ(cam->renderCount(), 1);
    EXPECT_FALSE(cam->imageMaterial());
    EXPECT_EQ(off->renderCount(), 0);

    opacity = 0.25f;
    engine().Frame(1.0 / 60);
    EXPECT_EQ(cam->imageMaterial(), fade);
    EXPECT_EQ(cam->imageMaterial().GetFloat("_opacity"), 0.25f);

    // Opacity is still 0.25 here, so an empty image material in the next frame shows that the
    // effect no longer runs, while the camera itself goes on rendering.
    effect.Dispose();
    engine().Frame(1.0 / 60);
    EXPECT_EQ(cam->renderCount(), 3);
    EXPECT_FALSE(cam->imageMaterial());
}

TEST_F(CameraTest, EachFrameRendersTheCamerasLiveAtItsEndByDepth) {
    // Effects serve as probes: each one appends its camera's tag when that camera renders, so this
    // list is the render order of the frame.
    std::vector<std::string> rendered;
    std::vector<Subscription> effects;
    auto named = [&](const char* tag, float depth) {
        Camera* c = MakeCamera({}, 5);
        c->depth = depth;
        // The tag is captured by value because the parameter is gone once the helper returns,
        // while the list outlives the effects' calls.
        effects.push_back(c->AddImageEffect([&rendered, tag](Camera&) {
            rendered.push_back(tag);
            return Material();
        }));
        return c;
    };
    Camera* a = named("a", 1);
    Camera* b = named("b", 2);
    Camera* c = named("c", 3);
    c->SetEnabled(false);
    auto* actor = GameObject::Create("actor")->AddComponent<Actor>(nullptr, "actor");
    auto frame = [&] {
        rendered.clear();
        engine().Frame(1.0 / 60);
        return rendered;
    };
    using Tags = std::vector<std::string>;
    EXPECT_EQ(frame(), (Tags{"a", "b"}));

    // Changes made in the frame's LateUpdate count for its images.
    actor->onLateUpdate = [&] {
        // Enabling c and moving a from depth 1 to 5 gives b (2), c (3), a (5) in this same frame.
        c->SetEnabled(true);
        a->depth = 5;
    };
    EXPECT_EQ(frame(), (Tags{"b", "c", "a"}));

    // A camera whose destruction is pending renders no more.
    actor->onUpdate = [&] { Destroy(&b->gameObject()); };
    EXPECT_EQ(frame(), (Tags{"c", "a"}));

    // A new camera renders in the frame it was made; one under a parent
    // made inactive stops; equal depths keep scene order.
    GameObject* parent = GameObject::Create("parent");
    // Puts c under a parent that the coming hook switches off; c itself stays enabled.
    c->transform().SetParent(&parent->transform());
    Camera* d = nullptr;
    actor->onUpdate = [&] {
        d = named("d", 5);
        parent->SetActive(false);
    };
    EXPECT_EQ(frame(), (Tags{"a", "d"}));
    GameObject::Create("late")->AddComponent<Recorder>(&log, "late");
    // With the parent active again c returns at depth 3. The expected result has a single d and an
    // active parent, so the hook of the frame before must not run a second time.
    parent->SetActive(true);
    EXPECT_EQ(frame(), (Tags{"c", "a", "d"}));
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    // Asked from a hook during a pass, the answer already holds the pass's
    // changes, and the pass itself goes on over what it began with.
    std::vector<Camera*> seen;
    Camera* e = nullptr;
    actor->onUpdate = [&] {
        a->SetEnabled(false);
        c->SetEnabled(false);
        // Depth 4 puts e ahead of d at 5, both in the list asked for inside the hook and in the
        // images of the frame.
        e = named("e", 4);
        seen = Camera::allCameras();
    };
    log.clear();
    // The actor was built with a null log; from here its calls are recorded beside those of
    // "late", which shows that changing cameras mid-pass skips and repeats no hook.
    actor->log = &log;
    EXPECT_EQ(frame(), (Tags{"e", "d"}));
    EXPECT_EQ(seen, (std::vector<Camera*>{e, d}));
    EXPECT_EQ(log, (std::vector<std::string>{"actor.FixedUpdate", "late.FixedUpdate", "actor.Update", "late.Update",
                                             "actor.LateUpdate", "late.LateUpdate"}));
}

TEST_F(CameraTest, ACopiedCameraKeepsItsSettingsButNotTheEffects) {
    Camera* cam = MakeCamera({1, 2, 3}, 7);
    cam->cullingMask = LayerMask::GetMask({"UI"});
    int runs = 0;
    auto effect = cam->AddImageEffect([&](Camera&) {
        ++runs;
        return Material();
    });
    // Copying the component gives a camera on an object of its own, with the public settings
    // carried over.
    Camera* copy = Instantiate(*cam);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->orthographicSize, 7);
    EXPECT_EQ(copy->cullingMask, cam->cullingMask);
    // Rendered directly, before a frame runs, because a frame would also render the source and
    // raise its effect's counter.
    copy->Render();
    EXPECT_EQ(runs, 0);
    // The copy is a camera of the scene: the frame renders it.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cam, copy}));
    engine().Frame(1.0 / 60);
    // One render comes from the direct call above and one from the frame.
    EXPECT_EQ(copy->renderCount(), 2);
}

}  // namespace
}  // namespace tavor::engine::testing
