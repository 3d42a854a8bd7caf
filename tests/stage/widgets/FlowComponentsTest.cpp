// The floating score and combo texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage/widgets/ComboFlowComponent.h"
#include "stage/widgets/ScoreFlowComponent.h"
#include "stage/widgets/WidgetFixture.h"

namespace tavor::test {
namespace {

// Builds flow objects the way the widgets expect to find them; the text and image references are
// left for each test to fill before Go.
class FlowComponentsTest : public WidgetFixture {
protected:
    template <class Flow>
    Flow* MakeFlow(const std::string& name) {
        obj = Make(name);
        obj->AddComponent<engine::RectTransform>();
        obj->AddComponent<engine::CanvasGroup>();
        // Switched off before the flow is added, so an active object after Go shows that Go itself
        // turned it on.
        obj->SetActive(false);
        return obj->AddComponent<Flow>();
    }
    engine::GameObject* obj = nullptr;
};

TEST_F(FlowComponentsTest, TheScoreFloatsAtItsPlaceAndScaleThenIsDestroyed) {
    auto* flow = MakeFlow<ScoreFlowComponent>("ScoreFlow");
    flow->scoreText = MakeText("Text", &obj->transform());
    // The flow destroys its own object, so the raw pointer cannot tell whether it still exists;
    // the Ref turns false once the object is gone.
    const engine::Ref<engine::GameObject> alive(obj);
    const engine::TaskHandle handle = flow->Go({10, 20, 0}, 2.0f, 120);
    EXPECT_TRUE(handle.valid());
    EXPECT_EQ(flow->scoreText.Get()->text, "+120");
    EXPECT_TRUE(obj->activeSelf());
    // The scale of 2 goes to x and y only; z stays 1.
    EXPECT_EQ(obj->transform().localScale, (engine::Vector3{2, 2, 1}));
    EXPECT_EQ(obj->transform().position(), (engine::Vector3{10, 20, 0}));
    Frames(25);
    EXPECT_TRUE(alive);
    EXPECT_GT(flow->RectTransform()->anchoredPosition.y, 0.0f);  // moved, by the scale
    // Half a second in, the object was still alive; these 30 frames bring the total to 55, or 1.1
    // s, by which time it must have destroyed itself.
    Frames(30);
    EXPECT_FALSE(alive);
}

// The string form of Go shows its text unchanged, while the number form puts a plus sign in front.
TEST_F(FlowComponentsTest, AGivenTextFloatsAsItStands) {
    auto* flow = MakeFlow<ScoreFlowComponent>("ScoreFlow");
    flow->scoreText = MakeText("Text", &obj->transform());
    flow->Go({0, 0, 0}, 1.0f, std::string("Bonus!"));
    EXPECT_EQ(flow->scoreText.Get()->text, "Bonus!");
}

// A combo count with its limit, and the colour index and text expected for them.
struct ComboCase {
    std::string name;
    int combo;
    int max;
    int tier;
    std::string text;
};
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

// Takes its parameter through WithParamInterface because FlowComponentsTest already derives from
// the GoogleTest base class, which TestWithParam would bring in a second time.
class ComboFlowTest : public FlowComponentsTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboFlowTest, TakesItsTierColoursAndTheCountOrMax) {
    const ComboCase& c = GetParam();
    auto* flow = MakeFlow<ComboFlowComponent>("ComboFlow");
    // Each tier has a primary colour of its own and a half-bright outline, so a wrong index or a
    // swap of the two lists fails the comparison.
    flow->colors = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1), engine::Color(0, 0, 1, 1)};
    flow->deepColors = {engine::Color(0.5f, 0, 0, 1), engine::Color(0, 0.5f, 0, 1), engine::Color(0, 0, 0.5f, 1)};
    flow->image = Make("Image", &obj->transform())->AddComponent<engine::Image>();
    flow->comboTextImage = Make("TextImage", &obj->transform())->AddComponent<engine::Image>();
    // Text and outline sit on the same object, yet take their colours from different lists.
    auto* text = Make("Text", &obj->transform());
    flow->comboText = text->AddComponent<engine::Text>();
    flow->comboTextOutline = text->AddComponent<Outline>();
    flow->Go({0, 0, 0}, 1.0f, c.combo, c.max);
    const auto tier = static_cast<std::size_t>(c.tier);
    EXPECT_EQ(flow->image.Get()->color, flow->colors[tier]);
    EXPECT_EQ(flow->comboTextImage.Get()->color, flow->colors[tier]);
    EXPECT_EQ(flow->comboText.Get()->color, flow->colors[tier]);
    EXPECT_EQ(flow->comboTextOutline.Get()->effectColor, flow->deepColors[tier]);
    EXPECT_EQ(flow->comboText.Get()->text, c.text);
}

// The cases stand on both sides of each step: 5 is tier 0, 6 and 10 are tier 1, 11 is tier 2. The
// text turns to MAX once the combo reaches the limit, while the tier follows the count alone: 4 of
// 3 reads MAX but keeps tier 0.
INSTANTIATE_TEST_SUITE_P(Combos, ComboFlowTest,
                         ::testing::Values(ComboCase{"Five", 5, 20, 0, "5"}, ComboCase{"Six", 6, 20, 1, "6"},
                                           ComboCase{"Ten", 10, 20, 1, "10"}, ComboCase{"Eleven", 11, 20, 2, "11"},
                                           ComboCase{"AtMax", 20, 20, 2, "MAX"},
                                           ComboCase{"PastMax", 4, 3, 0, "MAX"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavor::test
