/*
 * Checks the masks that leave a clear area around a point on the screen: how they follow a target,
 * how their size reaches the image, and how their entry tween starts. The masks are built with a
 * half-second scale tween and switched on last. The engine's frames then move the follower and the
 * tween, and the tests compare positions, sizes and scales.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tutorial/runner/TutorialFocusing.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

class TutorialFocusingTest : public test::UiFixture {
protected:
    template <class Mask>
    Mask* Make() {
        // Built inactive and switched on at the end, so that the tween's values and the mask image
        // are in place when the entry animation starts.
        auto* go = Inactive("Mask");
        auto* tween = go->AddComponent<engine::TweenScale>();
        tween->from = {0.2f, 0.2f, 1};
        tween->to = {1, 1, 1};
        tween->duration = 0.5;
        auto* mask = go->AddComponent<Mask>();
        mask->Mask = engine().CreateObject("Image", &go->transform())->AddComponent<engine::Image>();
        go->SetActive(true);
        return mask;
    }
};

TEST_F(TutorialFocusingTest, FollowsItsTargetEveryFrameUntilInitPlacesItAgain) {
    auto* parent = engine().CreateObject("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localEulerAngles = {0, 0, 15};
    auto* target = engine().CreateObject("Target", &parent->transform());
    target->transform().localEulerAngles = {0, 0, 30};

    auto* mask = Make<TutorialCircleFocusing>();
    mask->SetTarget(&target->transform());
    EXPECT_EQ(mask->transform().position(), target->transform().position());
    // The mask takes the target's world rotation and not its local one: 15 degrees from the parent
    // plus 30 of its own make 45.
    EXPECT_EQ(WorldEulerAngles(mask->transform()), (engine::Vector3{0, 0, 45}));

    target->transform().localPosition = {3, 4, 0};
    Frame();
    EXPECT_EQ(mask->transform().position(), target->transform().position());

    // Placing the mask by position also drops the target, so the move on the next line no longer
    // pulls the mask along.
    mask->Init({-5, 6, 0});
    target->transform().localPosition = {9, 9, 0};
    Frame();
    EXPECT_EQ(mask->transform().position(), (engine::Vector3{-5, 6, 0}));
    EXPECT_FALSE(mask->target);
}

TEST_F(TutorialFocusingTest, CircleAndRectSizeTheClearArea) {
    auto* circle = Make<TutorialCircleFocusing>();
    circle->SetRadius(120);
    EXPECT_EQ(circle->radius, 120);
    EXPECT_EQ(circle->Mask->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{120, 120}));

    auto* rect = Make<TutorialRectFocusing>();
    rect->SetSize({94.5f, 252});
    EXPECT_EQ(rect->Mask->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{94.5f, 252}));
}

TEST_F(TutorialFocusingTest, ShowingReplaysTheEntryTween) {
    auto* mask = Make<TutorialRectFocusing>();
    ASSERT_NE(mask->scaleTween(), nullptr);
    // Sixty frames are one second, twice the tween's duration, so it has surely finished.
    engine().RunFrames(60, 1.0 / 60);
    EXPECT_TRUE(mask->scaleTween()->isComplete());
    EXPECT_EQ(mask->transform().localScale, (engine::Vector3{1, 1, 1}));

    mask->gameObject().SetActive(false);
    mask->gameObject().SetActive(true);
    // No frame has run since the mask was switched on again: activation itself rewinds the tween
    // and puts the start scale of 0.2 back, so the full-size mask does not flash up first.
    EXPECT_FALSE(mask->scaleTween()->isComplete());
    EXPECT_EQ(mask->transform().localScale, (engine::Vector3{0.2f, 0.2f, 1}));
    EXPECT_TRUE(mask->scaleTween()->enabled());
}

}  // namespace
}  // namespace tavor
