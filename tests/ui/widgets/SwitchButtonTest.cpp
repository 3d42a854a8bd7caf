/*
 * Tests for a two-state switch that shows one of two objects and is driven by a button or by
 * direct calls. The fixture wires the parts together on an inactive object, then activates it. Its
 * callback records the new value along with what was visible at that moment, so the tests can
 * check order as well as state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/Engine.h"
#include "ui/widgets/SwitchButton.h"

namespace tavor {
namespace {

class SwitchButtonTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Kept inactive until all references are assigned, so the switch finds its button and both
        // objects when it wakes.
        engine::GameObject* go = Inactive("Switch");
        on = engine::GameObject::Create("On", &go->transform());
        off = engine::GameObject::Create("Off", &go->transform());
        button = go->AddComponent<engine::Button>();
        switcher = go->AddComponent<SwitchButton>();
        switcher->on = on;
        switcher->off = off;
        switcher->button = button;
        switcher->onChangedValue = [this](bool value) {
            // What the player saw when the callback ran.
            calls.push_back({value, on->activeSelf(), off->activeSelf()});
        };
        go->SetActive(true);
    }

    struct Call {
        bool value;
        bool onShown;
        bool offShown;
    };
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    engine::Button* button = nullptr;
    SwitchButton* switcher = nullptr;
    std::vector<Call> calls;
};

TEST_F(SwitchButtonTest, StartsOnAndClicksAlternateWithTheCallbackBeforeTheObjects) {
    EXPECT_TRUE(switcher->IsOn());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    // The callback receives the new value while the old object is still up, so the first record is
    // false with the on object shown. The second click gives true with the on object still hidden.
    ASSERT_TRUE(button->Click());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].value);
    EXPECT_TRUE(calls[0].onShown) << "the callback runs before the off object shows";
    EXPECT_FALSE(calls[0].offShown);
    EXPECT_FALSE(switcher->IsOn());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    ASSERT_TRUE(button->Click());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].value);
    EXPECT_FALSE(calls[1].onShown);
    EXPECT_TRUE(switcher->IsOn());
    EXPECT_TRUE(on->activeSelf());
}

TEST_F(SwitchButtonTest, SetOnAndSetOffShowTheStateWithoutTheCallback) {
    switcher->SetOff();
    EXPECT_FALSE(switcher->IsOn());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // A repeated SetOff must keep the state, not toggle it back.
    switcher->SetOff();
    EXPECT_TRUE(off->activeSelf());
    switcher->SetOn();
    EXPECT_TRUE(switcher->IsOn());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SwitchButtonTest, SwitchWithoutACallbackAndTheClickEndsWithTheComponent) {
    // The callback is optional: Switch still changes the state and the objects without one.
    switcher->onChangedValue = nullptr;
    switcher->Switch(false);
    EXPECT_FALSE(switcher->IsOn());
    EXPECT_TRUE(off->activeSelf());

    switcher->onChangedValue = [this](bool value) { calls.push_back({value, false, false}); };
    // Only the component dies and the button lives on. The fresh callback would record a call if
    // the click were still connected.
    engine::DestroyImmediate(switcher);
    button->Click();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tavor
