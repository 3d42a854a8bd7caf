/*
 * Tests for a timed tooltip and for two components that follow a toggle. The tooltip tests step
 * the engine until a state is reached and then compare clock readings, since the tip opens with a
 * tween, holds, and closes with the reversed tween. The toggle tests check the starting state as
 * well as the reaction to a change.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/animation/TweenComponents.h"
#include "ui/UiFixture.h"
#include "ui/widgets/Toggles.h"
#include "ui/widgets/TooltipText.h"

namespace tavor {
namespace {

class TooltipAndTogglesTest : public test::UiFixture {
protected:
    struct Tip {
        TooltipText* tip;
        engine::RectTransform* rt;
        engine::RectTransform* textRt;
        engine::TweenScale* tween;
    };
    Tip MakeTip() {
        auto* go = Inactive("Tooltip");
        Tip t{};
        t.rt = go->AddComponent<engine::RectTransform>();
        t.tween = go->AddComponent<engine::TweenScale>();
        t.tween->from = {0, 0, 0};
        t.tween->to = {1, 1, 1};
        t.tween->duration = 0.2;
        // The tween stays disabled so that it does not play before Show starts it.
        t.tween->SetEnabled(false);
        auto* label = engine().CreateObject("Text", &go->transform());
        t.textRt = label->AddComponent<engine::RectTransform>();
        t.textRt->sizeDelta = {200, 40};
        t.tip = go->AddComponent<TooltipText>();
        t.tip->textTooltip = label->AddComponent<engine::Text>();
        t.tip->tsTooltip = t.tween;
        return t;
    }
    // Frames of 1/60 s until `pred` holds; fails after `maxFrames`.
    void Until(const std::function<bool()>& pred, int maxFrames = 600) {
        // A failed ASSERT returns only from this helper, so after a timeout the calling test is
        // marked failed but carries on.
        ASSERT_TRUE(engine().RunUntil(pred, maxFrames, 1.0 / 60));
    }
};

TEST_F(TooltipAndTogglesTest, TooltipShowsHoldsAndHides) {
    Tip t = MakeTip();
    t.tip->Show();
    EXPECT_TRUE(t.tip->gameObject().activeSelf());
    Frame(2);
    // The tip is 110 wider than its text: 200 gives 310 and 300 gives 410. It keeps following the
    // text after it is shown.
    EXPECT_EQ(t.rt->sizeDelta, engine::Vector2(310, 100));
    t.textRt->sizeDelta = {300, 40};
    Frame();
    EXPECT_EQ(t.rt->sizeDelta, engine::Vector2(410, 100));

    // The flag is raised when the hold begins, not when the reverse tween does, so the time
    // measured from here covers both.
    Until([&] { return t.tip->_isReverse; });
    const double heldFrom = engine().time().time();
    EXPECT_TRUE(t.tip->gameObject().activeSelf());
    Until([&] { return !t.tip->gameObject().activeSelf(); });
    // One second held, then the reverse tween of 0.2 s.
    EXPECT_NEAR(engine().time().time() - heldFrom, 1.2, 0.05);
}

TEST_F(TooltipAndTogglesTest, TheHoldTaskEndsWithTheTooltip) {
    Tip t = MakeTip();
    t.tip->Show();
    Until([&] { return t.tip->_isReverse; });
    // Counted during the hold, while the tooltip's task is running. Comparing with this number
    // instead of zero allows for other tasks in the engine.
    const size_t withTip = engine().tasks().Count();
    ASSERT_GE(withTip, 1u);
    engine().Destroy(&t.tip->gameObject());
    Frame();
    EXPECT_EQ(engine().tasks().Count(), withTip - 1);
    Frame(120);
    EXPECT_EQ(engine().tasks().Count(), withTip - 1);
}

TEST_F(TooltipAndTogglesTest, ShowAgainDuringTheHoldStartsOver) {
    Tip t = MakeTip();
    t.tip->Show();
    Until([&] { return t.tip->_isReverse; });
    Frame(30);
    // Half a second into the hold the tip is shown again. If the first hold were still running,
    // the tip would hide early and the time measured below would fall short of 1.2 s.
    t.tip->Show();
    EXPECT_FALSE(t.tip->_isReverse);
    Until([&] { return t.tip->_isReverse; });
    const double heldFrom = engine().time().time();
    Until([&] { return !t.tip->gameObject().activeSelf(); });
    EXPECT_NEAR(engine().time().time() - heldFrom, 1.2, 0.05);
}

TEST_F(TooltipAndTogglesTest, ToggleOnOffShowsTheMatchingObject) {
    auto* go = engine().CreateObject("Toggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Set without notification, so the component has to read the toggle itself when it starts
    // instead of waiting for an event.
    toggle->SetIsOnWithoutNotify(true);
    auto* onOff = go->AddComponent<ToggleOnOff>();
    auto* on = engine().CreateObject("On", &go->transform());
    on->SetActive(false);
    onOff->on = on;  // `off` absent
    Frame();
    EXPECT_TRUE(on->activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->activeSelf());
}

TEST_F(TooltipAndTogglesTest, ToggleTextColorFollowsItsToggle) {
    auto* toggleGo = engine().CreateObject("Toggle");
    auto* toggle = toggleGo->AddComponent<engine::Toggle>();
    auto* labelGo = engine().CreateObject("Label");
    auto* label = labelGo->AddComponent<engine::Text>();
    const engine::Color onColor(1, 0, 0), offColor(0, 0, 1);
    labelGo->AddComponent<ToggleTextColor>(onColor, offColor, toggle);
    // The colour is applied as soon as the component is added, before any frame or change event.
    EXPECT_EQ(label->color, offColor);
    toggle->SetIsOn(true);
    EXPECT_EQ(label->color, onColor);
}

}  // namespace
}  // namespace tavor
