/*
 * Places box colliders in the engine fixture's scene and checks which of them ray casts and ray
 * intersections report, in what order and at what distance. Results are reduced to object names,
 * so one comparison covers membership and order together. The remaining test works out a
 * collider's world rectangle through a scaled parent.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class Physics2DTest : public EngineTest {
protected:
    BoxCollider2D* Box(const std::string& name, Vector3 at, Vector2 size = {1, 1}) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }

    // A hit without a collider becomes "<gone>", so a bad result shows up in the compared list
    // instead of dereferencing null.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider ? h.collider->name() : "<gone>");
        return out;
    }
};

TEST_F(Physics2DTest, RaycastAllReturnsNearestFirstAndTiesInSceneOrder) {
    Box("far", {6, 0, 0});
    Box("near", {2, 0, 0});
    // Both ties have their left face at x = 3.5 and still straddle y = 0, so distance cannot order
    // them and creation order must.
    Box("tieA", {4, 0.3f, 0});
    Box("tieB", {4, -0.3f, 0});
    Box("above", {3, 5, 0});      // off the ray
    Box("behind", {-3, 0, 0});    // behind the origin
    Box("holding", {0, 0, 0}, {2, 2});

    // The direction has length 2, yet distances come out in world units: "near" is met at 1.5, not
    // 0.75.
    const auto hits = Physics2D::RaycastAll({0, 0}, {2, 0});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"holding", "near", "tieA", "tieB", "far"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);  // the origin lies inside
    EXPECT_EQ(hits[0].point, Vector2(0, 0));
    EXPECT_FLOAT_EQ(hits[1].distance, 1.5f);  // enters the unit box at x = 1.5
    EXPECT_EQ(hits[1].point, Vector2(1.5f, 0));

    // The ties start at 3.5 and "far" at 5.5, both beyond the limit of 3. A zero direction leaves
    // just the box around the origin.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 3.0f)), (std::vector<std::string>{"holding", "near"}));
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {0, 0})), (std::vector<std::string>{"holding"}));
}

TEST_F(Physics2DTest, OnlyActiveEnabledCollidersOnTheMaskedLayersTakePart) {
    Box("plain", {2, 0, 0});
    BoxCollider2D* off = Box("off", {3, 0, 0});
    off->SetEnabled(false);
    BoxCollider2D* hidden = Box("hidden", {4, 0, 0});
    hidden->gameObject().SetActive(false);
    BoxCollider2D* ui = Box("ui", {5, 0, 0});
    ui->gameObject().SetLayer(LayerMask::NameToLayer("UI"));

    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), (std::vector<std::string>{"plain", "ui"}));
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity, LayerMask::GetMask({"UI"}))),
              (std::vector<std::string>{"ui"}));
}

TEST_F(Physics2DTest, WorldBoxUsesOffsetAndScaleOfTheParents) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    // The negative y scale puts the child at -3 but must not give the rectangle a negative height.
    parent->transform().localScale = {2, -3, 1};
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().localPosition = {1, 1, 0};
    auto* box = child->AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    // The offset becomes 0.5 * 2 = 1, so the centre is (13, -3); a 2 x 3 box around it starts at
    // (12, -4.5).
    box->offset = {0.5f, 0};
    // Object at (12, -3); centre moved by offset * scale; size * |scale|.
    EXPECT_EQ(box->worldRect(), Rect(12, -4.5f, 2, 3));
    EXPECT_TRUE(box->OverlapPoint({14, -1.5f}));  // edges belong to the box
    EXPECT_FALSE(box->OverlapPoint({14.01f, -3}));
}

TEST_F(Physics2DTest, RayIntersectionHitsEachBoxInItsPlaneNearestFirst) {
    Box("front", {0, 0, 1});
    Box("back", {0, 0, 5});
    Box("beside", {3, 0, 2});
    Box("before the origin", {0, 0, -20});
    BoxCollider2D* tieA = Box("tieA", {0, 0, 3});
    Box("tieB", {0, 0, 3});
    (void)tieA;

    // The planes at z = 1, 3 and 5 lie 11, 13 and 15 along this ray, so a limit of 12 keeps the
    // first alone.
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    const auto hits = Physics2D::GetRayIntersectionAll(ray);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"front", "tieA", "tieB", "back"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 11.0f);
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll(ray, 12.0f)), (std::vector<std::string>{"front"}));
    EXPECT_TRUE(Physics2D::GetRayIntersectionAll({{0, 0, -10}, {1, 0, 0}}).empty());  // parallel to the planes
}

}  // namespace
}  // namespace tavor::engine::testing
