/*
 * Exercises two helpers of MonoBehaviourUI: the lookup of the RectTransform on the same object,
 * which is kept until the found component dies, and SetObjectActive, which takes raw pointers as
 * well as Refs and does nothing for null or destroyed ones. The tests use DestroyImmediate, so the
 * next expectation sees the loss without running a frame.
 */
#include "foundation/MonoBehaviourUI.h"

#include <gtest/gtest.h>

#include "foundation/FoundationEngineFixture.h"

namespace tavor {
namespace {

using engine::GameObject;
using engine::RectTransform;

class Widget : public MonoBehaviourUI {};

using MonoBehaviourUITest = testing::FoundationEngineTest;

TEST_F(MonoBehaviourUITest, RectTransformIsCachedAndLookedUpAgainOnceDestroyed) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Widget>();
    // A miss is not cached: the component added next is found by the following call.
    EXPECT_EQ(w->RectTransform(), nullptr);
    auto* first = go->AddComponent<RectTransform>();
    EXPECT_EQ(w->RectTransform(), first);
    auto* second = go->AddComponent<RectTransform>();
    EXPECT_EQ(w->RectTransform(), first);  // cached
    engine::DestroyImmediate(first);
    EXPECT_EQ(w->RectTransform(), second);

    // A copy looks up its own.
    auto* copy = engine::Instantiate(*w);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->RectTransform(), nullptr);
    // Comparing owners shows that the copy did not inherit the pointer cached in its source.
    EXPECT_EQ(&copy->RectTransform()->gameObject(), &copy->gameObject());
}

TEST_F(MonoBehaviourUITest, SetObjectActiveChangesOnlyAPresentObjectWhoseFlagDiffers) {
    GameObject* go = GameObject::Create("w");
    MonoBehaviourUI::SetObjectActive(go, false);
    EXPECT_FALSE(go->activeSelf());
    MonoBehaviourUI::SetObjectActive(go, false);
    EXPECT_FALSE(go->activeSelf());
    MonoBehaviourUI::SetObjectActive(static_cast<GameObject*>(nullptr), true);
    engine::Ref<GameObject> ref(go);
    engine::DestroyImmediate(go);
    MonoBehaviourUI::SetObjectActive(ref, true);  // destroyed: nothing
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tavor
