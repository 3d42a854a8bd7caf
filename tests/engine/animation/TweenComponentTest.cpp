/*
 * Checks tweens that live as components on an object and run while they are enabled and the object
 * is active. Most tests use one scale tween from 0 to 2 over 1 s, stepped in quarter seconds, so
 * each frame moves x by 0.5. Finishing disables the component and raises onFinished, and during
 * that report TweenComponent::current() names the reporting tween. That slot is shared by the
 * different kinds of tween, so one test has two of them compete for it.
 */
#include "engine/animation/TweenComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineFixture.h"
#include "engine/animation/TweenComponents.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;

class TweenComponentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine().CreateObject("Tooltip");
        pop = object->AddComponent<TweenScale>();
        pop->from = {0, 0, 0};
        pop->to = {2, 2, 2};
        pop->duration = 1.0;
        // Counts the finishes and notes which tween current() names while the event is being
        // raised.
        pop->onFinished.Subscribe([this] {
            ++finished;
            currentSeen.push_back(TweenComponent::current());
        }).AddTo(sink);
    }
    float x() const { return object->transform().localScale.x; }
    void Run(int n) { engine().RunFrames(n, 0.25); }

    GameObject* object = nullptr;
    TweenScale* pop = nullptr;
    int finished = 0;
    std::vector<TweenComponent*> currentSeen;
    // Declared last and so destroyed first, before the members that the handler above uses.
    Lifetime sink;
};

TEST_F(TweenComponentTest, AnEnabledTweenPlaysOnceThenDisablesItself) {
    Run(2);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FLOAT_EQ(pop->tweenFactor(), 0.5f);
    Run(2);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_FALSE(pop->enabled());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(currentSeen, (std::vector<TweenComponent*>{pop}));
    // The slot is empty again once the handlers have returned.
    EXPECT_EQ(TweenComponent::current(), nullptr);
    Run(4);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenComponentTest, DisabledOrInactiveTweensHold) {
    pop->SetEnabled(false);
    Run(2);
    EXPECT_FLOAT_EQ(x(), 1.0f);  // untouched: the object's own scale
    pop->SetEnabled(true);
    Run(1);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    object->SetActive(false);
    Run(2);
    object->SetActive(true);
    // Progress was kept while inactive: the second quarter second brings x to 1.0, where a restart
    // would give 0.5.
    Run(1);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenComponentTest, ResetAndPlayForwardRestartsAndReverseRunsBackToFrom) {
    Run(4);
    ASSERT_EQ(finished, 1);
    // Works on a tween that has finished and disabled itself: it writes the start value at once,
    // without a frame.
    pop->ResetToBeginning();
    EXPECT_FLOAT_EQ(x(), 0.0f);
    pop->PlayForward();
    Run(2);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    Run(2);
    EXPECT_EQ(finished, 2);
    // Starts from the end it stands at and enables the component again: 2.0 falls to 1.5 in one
    // frame.
    pop->PlayReverse();
    EXPECT_FALSE(pop->isForward());
    Run(1);
    EXPECT_FLOAT_EQ(x(), 1.5f);
    Run(3);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(pop->enabled());
    // Reversed, the beginning is the end.
    pop->ResetToBeginning();
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweenComponentTest, AFinishedHandlerMayPlayItAgain) {
    // Show, then hide once shown: the shape of a self-hiding tooltip.
    bool reversed = false;
    pop->onFinished.Subscribe([&] {
        if (!reversed) {
            reversed = true;
            pop->PlayReverse();
        }
    }).AddTo(sink);
    Run(4);
    // The tween's own disabling at the end must not undo the PlayReverse made inside its handler.
    EXPECT_TRUE(pop->enabled());
    Run(4);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(pop->enabled());
}

TEST_F(TweenComponentTest, PingPongRunsBackAndForthForEver) {
    pop->style = TweenStyle::PingPong;
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Run(1);
        seen.push_back(x());
    }
    // It turns at the fourth frame, after 1 s, and is back at the start after the eighth. No turn
    // counts as a finish.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0}));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(pop->enabled());
}

TEST_F(TweenComponentTest, FinishJumpsToTheEndOnceAndDelayHoldsTheStart) {
    pop->delay = 0.5;
    pop->ease = Ease::OutBounce;
    Run(1);
    // The start value is not written during the delay either: x shows the object's own scale of 1,
    // not `from`.
    EXPECT_FLOAT_EQ(x(), 1.0f);  // still waiting
    pop->Finish();
    // The second call does nothing, since the first already ended the tween.
    pop->Finish();
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(pop->enabled());
}

TEST_F(TweenComponentTest, NotifyFinishedRaisesTheEventOnlyWhenTheSlotIsFree) {
    auto* other = object->AddComponent<TweenAlpha>();
    // Kept disabled so that its own run cannot raise the event and spoil the count.
    other->SetEnabled(false);
    int otherFinished = 0;
    other->onFinished.Subscribe([&] { ++otherFinished; }).AddTo(sink);
    // While `pop` reports its end, another tween cannot take the slot.
    pop->onFinished.Subscribe([&] { other->NotifyFinished(); }).AddTo(sink);
    Run(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(otherFinished, 0);
    // The same call gets through now that pop has finished reporting.
    other->NotifyFinished();
    EXPECT_EQ(otherFinished, 1);
    EXPECT_EQ(TweenComponent::current(), nullptr);
}

TEST_F(TweenComponentTest, CopiesKeepTheSettingsAndTheOtherKindsDriveTheirValues) {
    pop->SetEnabled(false);
    pop->ease = Ease::InQuad;
    GameObject* copy = Instantiate(*object);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<TweenScale>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->to, (Vector3{2, 2, 2}));
    EXPECT_EQ(copied->ease, Ease::InQuad);
    // This also enables the copy, as the original was disabled when it was copied.
    copied->PlayForward();
    Run(2);
    // InQuad at half time gives 0.25, and 0.25 × 2 = 0.5.
    EXPECT_FLOAT_EQ(copy->transform().localScale.x, 0.5f);
    EXPECT_EQ(finished, 0);  // subscribers stay with the original

    GameObject* label = engine().CreateObject("Label");
    auto* image = label->AddComponent<Image>();
    auto* fade = label->AddComponent<TweenAlpha>();
    fade->from = 1.0f;
    fade->to = 0.0f;
    auto* tint = label->AddComponent<TweenColor>();
    tint->to = Color(0, 0, 1, 1);
    tint->style = TweenStyle::Loop;
    auto* move = label->AddComponent<TweenPosition>();
    move->to = {4, 0, 0};
    auto* turn = label->AddComponent<TweenRotation>();
    turn->to = {0, 0, 180};
    // No tween on the label sets a duration: being half way after 0.5 s relies on a default of 1
    // s.
    Run(2);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);  // the colour tween writes last
    EXPECT_FLOAT_EQ(label->transform().localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(label->transform().localEulerAngles.z, 90.0f);
    tint->SetEnabled(false);
    fade->ResetToBeginning();
    // Sample writes the value for a factor directly, without a frame: 1 → 0 at 0.25 leaves 0.75.
    fade->Sample(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
}

}  // namespace
}  // namespace tavor::engine
