/*
 * Checks that numbers given to a Slider, an Image and a ScrollRect are brought into range, NaN
 * included, and that a slider raises events only when its stored value changes.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace tavor::engine::testing {
namespace {

TEST_F(EngineTest, SliderClampsIntoItsRangeAndNotifiesOnChange) {
    auto* slider = GameObject::Create("s")->AddComponent<Slider>();
    std::vector<float> seen;
    Subscription sub = slider->onValueChanged.Subscribe([&](const float& v) { seen.push_back(v); });
    slider->SetRange(10, 0);  // swapped
    EXPECT_FLOAT_EQ(slider->minValue(), 0);
    EXPECT_FLOAT_EQ(slider->maxValue(), 10);
    // 12 is clamped to 10 and raises an event. The 10 that follows is no change, NaN raises
    // nothing and -3 is clamped to 0, so two events remain.
    slider->SetValue(12);
    slider->SetValue(10);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<float>{10, 0}));
    slider->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(EngineTest, FillAmountAndScrollPositionStayInZeroToOne) {
    GameObject* go = GameObject::Create("g");
    auto* image = go->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    // The fill was 1 before, so a result of 0 shows that NaN is replaced and not merely ignored.
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    auto* scroll = go->AddComponent<ScrollRect>();
    // The axes are clamped separately: -1 becomes 0 while 0.25 passes unchanged.
    scroll->SetNormalizedPosition({-1.0f, 0.25f});
    EXPECT_EQ(scroll->normalizedPosition(), (Vector2{0.0f, 0.25f}));
}

}  // namespace
}  // namespace tavor::engine::testing
