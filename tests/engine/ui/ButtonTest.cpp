/*
 * Checks that a click gets through only while the control, its object and the canvas groups above
 * it allow it, and what a copied button carries over. The tests build small object trees, call
 * Click or a setter directly and record the events a subscriber hears.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/EngineFixture.h"
#include "engine/ui/Toggle.h"

namespace tavor::engine::testing {
namespace {

TEST_F(EngineTest, ButtonClicksOnlyWhenAPlayerCouldPressIt) {
    GameObject* panel = GameObject::Create("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* button = GameObject::Create("ok", &panel->transform())->AddComponent<Button>();
    int clicks = 0;
    Subscription s = button->onClick.Subscribe([&] { ++clicks; });

    // The one click that may count. Each blocker below is undone before the next is tried, so a
    // refusal has a single cause.
    EXPECT_TRUE(button->Click());
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    group->interactable = false;
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    panel->SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, CanvasGroupThatIgnoresParentsShieldsItsSubtree) {
    GameObject* outer = GameObject::Create("outer");
    outer->AddComponent<CanvasGroup>()->interactable = false;
    GameObject* inner = GameObject::Create("inner", &outer->transform());
    // The search for blocking groups ends at this one, so the outer interactable = false does not
    // reach the toggle.
    inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    auto* toggle = GameObject::Create("t", &inner->transform())->AddComponent<Toggle>();
    std::vector<bool> seen;
    Subscription s = toggle->onValueChanged.Subscribe([&](const bool& v) { seen.push_back(v); });
    EXPECT_TRUE(toggle->Click());
    toggle->SetIsOn(true);  // unchanged: no event
    // Changes the state without an event, so seen keeps the single entry made by Click.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(EngineTest, CopiedButtonKeepsStateButNotSubscribers) {
    GameObject* go = GameObject::Create("b");
    auto* button = go->AddComponent<Button>();
    button->interactable = false;
    int clicks = 0;
    Subscription s = button->onClick.Subscribe([&] { ++clicks; });
    // The copy takes interactable = false along but starts with no subscribers, so clicking it
    // leaves clicks at 0.
    auto* copy = Instantiate(*button);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->interactable);
    copy->interactable = true;
    EXPECT_TRUE(copy->Click());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace tavor::engine::testing
