/*
 * Checks how cutout insets turn into a safe area and how the padding rules move or anchor a
 * rectangle. Cutout installs a fixed platform answer for a 1080 x 2340 screen, and the static
 * queries and the component both work from it. Because the component adjusts its rectangle on
 * activation, the cutout has to be set before Make is called.
 */
#include "ui/screen/ResizeSafeArea.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "ui/UiFixture.h"
#include "ui/screen/CutoutInfo.h"

namespace tavor {
namespace {

using Rule = ResizeSafeArea::PaddingRule;

class ResizeSafeAreaTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SetScreen(1080, 2340);
    }
    // insets: left, top, right, bottom
    void Cutout(bool has, std::optional<engine::Rect> insets) {
        SetCutoutInfo(std::make_shared<FixedCutoutInfo>(has, insets));
    }
    // The object stays inactive until its position, rule and padding are in place, since
    // activation applies the rule. The area member points to the component made last.
    engine::RectTransform* Make(Rule rule, float padding, engine::Vector2 pos = {0, 0}) {
        auto* go = Inactive("Safe");
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        area = go->AddComponent<ResizeSafeArea>(rule, padding);
        go->SetActive(true);
        return rt;
    }
    ResizeSafeArea* area = nullptr;
};

TEST_F(ResizeSafeAreaTest, LongNotchScalesThePadding) {
    Cutout(true, engine::Rect{0, 120, 0, 0});
    EXPECT_TRUE(ResizeSafeArea::HasLongNotchDevice());
    // A top inset of 120 counts as a long notch and scales the padding by 1.4, so 18 becomes 25.2.
    // With an inset of 80 it stays 18.
    EXPECT_FLOAT_EQ(ResizeSafeArea::AdjustPaddingValue(18), 25.2f);
    Cutout(true, engine::Rect{0, 80, 0, 0});
    EXPECT_FALSE(ResizeSafeArea::HasLongNotchDevice());
    EXPECT_FLOAT_EQ(ResizeSafeArea::AdjustPaddingValue(18), 18.0f);
}

TEST_F(ResizeSafeAreaTest, SafeAreaIsTheScreenLessTheInsets) {
    Cutout(true, engine::Rect{10, 120, 20, 30});
    // The insets become a position and a size: the width is 1080 - 10 - 20 = 1050 and the height
    // 2340 - 120 - 30 = 2190.
    EXPECT_EQ(ResizeSafeArea::GetSafeArea(), engine::Rect(10, 120, 1050, 2190));
    EXPECT_TRUE(ResizeSafeArea::HasTopNotch());
    EXPECT_TRUE(ResizeSafeArea::HasBottomNotch());
}

TEST_F(ResizeSafeAreaTest, NoAnswerFromThePlatformMeansTheWholeScreenIsSafe) {
    Cutout(false, std::nullopt);
    EXPECT_EQ(ResizeSafeArea::GetSafeArea(), engine::Rect(0, 0, 1080, 2340));
    EXPECT_FALSE(ResizeSafeArea::HasTopNotch());
    EXPECT_FALSE(ResizeSafeArea::HasBottomNotch());
    auto* rt = Make(Rule::Anchors, 0);
    EXPECT_EQ(rt->anchorMin, engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax, engine::Vector2(1, 1));
}

TEST_F(ResizeSafeAreaTest, TopMovesDownOnNotchDevicesAndAddsUpOnRefresh) {
    Cutout(true, engine::Rect{0, 120, 0, 0});
    auto* rt = Make(Rule::Top, 18, {0, 100});
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 100 - 25.2f);
    // A refresh moves the rectangle from where it now stands, not from its first position: 100
    // goes to 74.8, then to 49.6. An extra call therefore shifts it again.
    area->RefreshSafeArea();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 100 - 2 * 25.2f);

    Cutout(false, std::nullopt);
    auto* plain = Make(Rule::Top, 18, {0, 100});
    EXPECT_FLOAT_EQ(plain->anchoredPosition.y, 100);
}

TEST_F(ResizeSafeAreaTest, BottomMovesUpOnlyWhenTheSafeAreaIsShorter) {
    Cutout(true, engine::Rect{0, 0, 0, 0});
    // With zero insets the safe height equals the screen's 2340, so a reported cutout alone moves
    // nothing.
    EXPECT_FLOAT_EQ(Make(Rule::Bottom, 70)->anchoredPosition.y, 0);
    Cutout(true, engine::Rect{0, 80, 0, 40});
    // The safe height is now 2340 - 80 - 40 = 2220. The shift is the plain padding of 70, not the
    // inset of 40.
    EXPECT_FLOAT_EQ(Make(Rule::Bottom, 70)->anchoredPosition.y, 70);
}

TEST_F(ResizeSafeAreaTest, AnchorsSpanTheSafeArea) {
    Cutout(true, engine::Rect{108, 234, 0, 0});
    auto* rt = Make(Rule::Anchors, 0);
    // Anchors are fractions of the screen: 108 / 1080 and 234 / 2340 both give 0.1. The right and
    // bottom insets are zero, so the far anchors stay at 1.
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.1f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.1f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 1.0f);
}

}  // namespace
}  // namespace tavor
