/*
 * Checks how a tree of anchored rectangles turns into placed ones. A canvas at the root supplies
 * the base area, which is the screen, a camera's part of it, or its own size in the world.
 * Anchors, pivot, size and scale are then applied going down the tree. Positions count from the
 * lower left, with y upwards.
 */
#include "engine/render/RectLayout.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class RectLayoutTest : public EngineTest {
protected:
    // The base set-up comes first because the lines after it already use the engine and create
    // objects.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine().screen().SetResolution(1080, 1920));
        root = GameObject::Create("canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }

    // Anchors are fractions of the parent's rectangle; the size is added to the span between them,
    // and the position moves the pivot.
    RectTransform* Child(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
                         Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* o = GameObject::Create("child", &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return rt;
    }

    // An object that cannot be placed yields a rectangle of negative size, so the comparison fails
    // with a message instead of reading an empty result.
    static Rect Placed(const RectTransform& rt) {
        auto p = PlaceRect(rt);
        return p ? p->rect : Rect(-1, -1, -1, -1);
    }

    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizeDeltaPlaceRectanglesInScreenPixels) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pos, size, pivot;
        Rect want;
    };
    // For the inset stretch the width is 1080 - 40 = 1040 and the centre 540 + 10 = 550, so x =
    // 550 - 520 = 30. The top bar's pivot is its upper edge at 1920 - 70 = 1850, so it starts at
    // 1850 - 140 = 1710.
    const Case cases[] = {
        {"stretched full screen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, Rect(0, 0, 1080, 1920)},
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, Rect(440, 910, 200, 100)},
        {"top bar, 70 from the top", {0, 1}, {1, 1}, {0, -70}, {0, 140}, {0.5f, 1}, Rect(0, 1710, 1080, 140)},
        {"inset stretch", {0, 0}, {1, 1}, {10, 0}, {-40, -100}, {0.5f, 0.5f}, Rect(30, 50, 1040, 1820)},
        {"lower left corner", {0, 0}, {0, 0}, {20, 30}, {50, 60}, {0, 0}, Rect(20, 30, 50, 60)},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Child(root, c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
        EXPECT_EQ(Placed(*rt), c.want) << c.name;
        EXPECT_EQ(LocalRect(*rt).size(), c.want.size()) << c.name;
    }
}

TEST_F(RectLayoutTest, ScaleAppliesAboutThePivotToTheWholeSubtree) {
    RectTransform* panel = Child(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Half scale about the centre (540, 960) shrinks 400 to 200, giving a lower left corner of
    // (440, 860).
    panel->transform().localScale = {0.5f, 0.5f, 1};
    // Quarter of the panel, its upper right.
    RectTransform* corner = Child(&panel->gameObject(), {0.5f, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    // The corner child spans 200 x 200 local units from the panel's centre, which the panel's
    // scale turns into 100 x 100 pixels from (540, 960).
    EXPECT_EQ(Placed(*panel), Rect(440, 860, 200, 200));
    EXPECT_EQ(Placed(*corner), Rect(540, 960, 100, 100));
    EXPECT_EQ(LocalRect(*corner), Rect(-100, -100, 200, 200));  // unscaled, around its pivot

    // An object without a RectTransform in between is passed through.
    GameObject* plain = GameObject::Create("plain", &panel->transform());
    RectTransform* inner = Child(plain, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    EXPECT_EQ(Placed(*inner), Placed(*panel));
}

TEST_F(RectLayoutTest, CameraCanvasCoversItsCameraAndWorldCanvasLiesInTheWorld) {
    GameObject* camObject = GameObject::Create("ui camera");
    auto* cam = camObject->AddComponent<Camera>();
    // The camera covers the upper half of the screen, so the canvas is 1080 x 960 and starts at y
    // = 960.
    cam->rect = Rect(0, 0.5f, 1, 0.5f);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    RectTransform* full = Child(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    EXPECT_EQ(Placed(*full), Rect(0, 960, 1080, 960));
    DestroyImmediate(camObject);
    EXPECT_EQ(Placed(*full), Rect(0, 0, 1080, 1920));  // no camera: drawn as an overlay

    canvas->renderMode = RenderMode::WorldSpace;
    // In world mode the root's own size counts: 720 x 1560 at scale 0.01 is 7.2 x 15.6 units
    // around the origin, so the lower left corner is (-3.6, -7.8).
    root->GetComponent<RectTransform>()->sizeDelta = {720, 1560};
    root->transform().localPosition = {0, 0, 5};
    root->transform().localScale = {0.01f, 0.01f, 1};
    RectTransform* cell = Child(root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    auto placed = PlaceRect(*cell);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->rect.x, -3.6f, 1e-5);
    EXPECT_NEAR(placed->rect.y, -7.8f, 1e-5);
    EXPECT_NEAR(placed->rect.width, 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(placed->z, 5.0f);

    // Without a canvas above it there is no base area, so the result is empty.
    GameObject* loose = GameObject::Create("no canvas");
    EXPECT_FALSE(PlaceRect(*loose->AddComponent<RectTransform>()));
}

}  // namespace
}  // namespace tavor::engine::testing
