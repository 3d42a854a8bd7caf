/*
 * Checks that a renderer's world bounds follow from its local bounds, its object's place and the
 * scale of its parents, including sprite flipping and negative scale.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace tavor::engine::testing {
namespace {

TEST_F(EngineTest, RendererBoundsFollowTheObjectsPlaceAndScale) {
    GameObject* chapter = GameObject::Create("chapter");
    chapter->transform().localPosition = {10, 0, 0};
    chapter->transform().localScale = {2, 2, 1};
    GameObject* art = GameObject::Create("art", &chapter->transform());
    art->transform().localPosition = {1, 1, 0};
    auto* sprite = art->AddComponent<SpriteRenderer>();
    // The pivot lands at (10 + 1 * 2, 1 * 2) = (12, 2); a 4 x 2 box from there has its centre at
    // (14, 3).
    sprite->sprite = Sprite::Create("hill", Texture::Create("hill", 200, 100), {}, {0, 0}, 100);

    // Sprite 2 x 1 units from its pivot at the lower left, scaled by 2.
    EXPECT_EQ(sprite->bounds(), Bounds({14, 3, 0}, {4, 2, 0}));
    // Flipping mirrors about the pivot at x = 12, so the sprite covers 8 to 12 and its centre
    // moves to 10.
    sprite->flipX = true;
    EXPECT_EQ(sprite->bounds(), Bounds({10, 3, 0}, {4, 2, 0}));

    auto* mesh = GameObject::Create("mesh")->AddComponent<Renderer>();
    mesh->localBounds = Bounds({0, 1, 0}, {2, 2, 2});
    // Mirroring must leave the extents positive.
    mesh->transform().localScale = {-1, 1, 1};
    EXPECT_EQ(mesh->bounds(), Bounds({0, 1, 0}, {2, 2, 2}));
}

}  // namespace
}  // namespace tavor::engine::testing
