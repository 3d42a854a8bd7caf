/*
 * Checks the lookup between layer names, numbers and bit masks, the order of sorting layers, and
 * how a game object's layer is set, copied down a tree and refused when out of range.
 */
#include "engine/render/Layers.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

TEST(LayersTest, NamesMasksAndSortingLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // Going there and back checks the pair without fixing the layer's number.
    EXPECT_EQ(LayerMask::LayerToName(LayerMask::NameToLayer("3DPopupCharacter")), "3DPopupCharacter");
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    const int ui = LayerMask::NameToLayer("UI");
    // An unknown name looks up as -1, which must add no bit to the mask rather than be used as a
    // shift.
    EXPECT_EQ(LayerMask::GetMask({"UI", "NoSuchLayer"}), 1 << ui);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::Everything, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::Everything, -1));

    EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"), SortingLayer::GetLayerValueFromName("Default"));
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Default"), SortingLayer::GetLayerValueFromName("Foreground"));
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Unknown"), 0);
}

TEST_F(EngineTest, ObjectLayersGoDownATreeAndSurviveCopies) {
    GameObject* model = GameObject::Create("model");
    GameObject* mesh = GameObject::Create("mesh", &model->transform());
    GameObject* hidden = GameObject::Create("hidden", &mesh->transform());
    // The recursion and the copy must reach inactive objects too, or they would show up on the
    // wrong layer once activated.
    hidden->SetActive(false);
    const int layer = LayerMask::NameToLayer("3DMainCharacter");
    SetLayerRecursively(*model, layer);
    EXPECT_EQ(model->layer(), layer);
    EXPECT_EQ(hidden->layer(), layer);

    GameObject* copy = Instantiate(*model);
    EXPECT_EQ(copy->transform().Find("mesh/hidden")->gameObject().layer(), layer);

    // 32 is one past the last layer: the call logs an error and keeps the old value.
    model->SetLayer(32);
    EXPECT_EQ(model->layer(), layer);
    EXPECT_TRUE(LoggedError("outside 0..31"));
}

}  // namespace
}  // namespace tavor::engine::testing
