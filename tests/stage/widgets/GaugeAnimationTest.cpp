/*
 * Checks a two-layer gauge in which the back layer jumps to the goal and the front layer grows
 * after it. The fixture wires both images and empties the gauge, then the tests start a fill and
 * step frames by hand. Together they pin down when the end action runs: once on arrival, and not
 * at all for equal values or a fill stopped by InitGauge.
 */
#include "stage/widgets/GaugeAnimation.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "stage/widgets/WidgetFixture.h"

namespace tavor::test {
namespace {

class GaugeAnimationTest : public WidgetFixture {
protected:
    void SetUp() override {
        // The base resets the engine, so it has to run before any object is made.
        WidgetFixture::SetUp();
        obj = Make("Gauge");
        gauge = obj->AddComponent<GaugeAnimation>();
        back = Make("Back", &obj->transform())->AddComponent<engine::Image>();
        front = Make("Front", &obj->transform())->AddComponent<engine::Image>();
        gauge->imgBackGauge = back;
        gauge->imgFrontGauge = front;
        // Comes after both images are linked, since it empties their fills.
        gauge->InitGauge();
    }
    // Gives the fill 500 frames, or 10 s; false means that it never ended.
    bool RunToEnd() {
        return engine::Engine::Instance().RunUntil([this] { return gauge->IsAnimEnd(); }, 500, Frame);
    }
    engine::GameObject* obj = nullptr;
    GaugeAnimation* gauge = nullptr;
    engine::Image* back = nullptr;
    engine::Image* front = nullptr;
    int actions = 0;
};

TEST_F(GaugeAnimationTest, TheFrontGrowsStepByStepAfterTheWaitUpToTheBack) {
    gauge->PlayGaugeAnimation(0.2f, 0.5f, 0.1f, [this] { ++actions; });
    EXPECT_EQ(back->fillAmount(), 0.5f);
    EXPECT_EQ(front->fillAmount(), 0.2f);
    EXPECT_FALSE(gauge->IsAnimEnd());
    Frames(4);  // 0.08 s: still waiting
    EXPECT_EQ(front->fillAmount(), 0.2f);
    // Six frames make 0.12 s, just past the wait of 0.1 s, so the front has begun to move but is
    // still near 0.2.
    Frames(2);
    EXPECT_GT(front->fillAmount(), 0.2f);
    EXPECT_LT(front->fillAmount(), 0.25f);  // steps, not a jump
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(front->fillAmount(), 0.5f);
    EXPECT_EQ(actions, 1);
    // Further frames after the end must not run the action again.
    Frames(5);
    EXPECT_EQ(actions, 1);
}

TEST_F(GaugeAnimationTest, EqualValuesSetTheFillsAndNeverCallTheAction) {
    gauge->PlayGaugeAnimation(0.4f, 0.4f, 0.0f, [this] { ++actions; });
    Frames(20);
    EXPECT_EQ(back->fillAmount(), 0.4f);
    EXPECT_EQ(front->fillAmount(), 0.4f);
    EXPECT_TRUE(gauge->IsAnimEnd());
    EXPECT_EQ(actions, 0);
}

TEST_F(GaugeAnimationTest, InitStopsTheFillAndEmptiesBothLayers) {
    gauge->PlayGaugeAnimation(0.0f, 0.9f, 0.0f, [this] { ++actions; });
    // Five frames without a wait put the fill under way before it is stopped.
    Frames(5);
    gauge->InitGauge();
    EXPECT_TRUE(gauge->IsAnimEnd());
    // Four more seconds would bring out a step or an action left over from the stopped fill.
    Frames(200);
    EXPECT_EQ(front->fillAmount(), 0.0f);
    EXPECT_EQ(back->fillAmount(), 0.0f);
    EXPECT_EQ(actions, 0);
}

// The front does not shrink gradually from 0.8: it lands on 0.3 and the action still runs once.
TEST_F(GaugeAnimationTest, ALowerGoalLandsOnTheBackAfterOneStep) {
    gauge->PlayGaugeAnimation(0.8f, 0.3f, 0.0f, [this] { ++actions; });
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(front->fillAmount(), 0.3f);
    EXPECT_EQ(actions, 1);
}

TEST_F(GaugeAnimationTest, AnInactiveGaugeLandsAtOnceInsteadOfHanging) {
    obj->SetActive(false);
    gauge->PlayGaugeAnimation(0.1f, 0.6f, 0.0f, [this] { ++actions; });
    // No frame is stepped here, so the landing and the action both have to happen inside
    // PlayGaugeAnimation.
    EXPECT_TRUE(gauge->IsAnimEnd());
    EXPECT_EQ(front->fillAmount(), 0.6f);
    EXPECT_EQ(actions, 1);
}

// The fill started first puts the back at 0.6, so the zeros can only come from UpdateGaugeValue.
TEST_F(GaugeAnimationTest, TheExperienceGaugeStaysEmpty) {
    gauge->PlayGaugeAnimation(0.1f, 0.6f, 0.0f);
    proto::CharacterData character;
    gauge->UpdateGaugeValue(character, 500);
    EXPECT_EQ(back->fillAmount(), 0.0f);
    EXPECT_EQ(front->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace tavor::test
