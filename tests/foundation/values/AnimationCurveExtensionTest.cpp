/*
 * Checks that the Copy helpers for curves and gradients return a separate value with the source's
 * keys, and nullopt when given nullopt. A gradient keeps its mode, but a curve loses its wrap
 * modes.
 */
#include "foundation/values/AnimationCurveExtension.h"

#include <gtest/gtest.h>

#include "foundation/values/GradientExtension.h"

namespace tavor {
namespace {

TEST(AnimationCurveExtensionTest, CopyTakesKeysButNotWrapModes) {
    EXPECT_FALSE(AnimationCurveExtension::Copy(std::nullopt).has_value());

    engine::AnimationCurve source({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.5f, 0.0f}});
    source.postWrapMode = engine::WrapMode::Loop;
    auto copy = AnimationCurveExtension::Copy(source);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->keys(), source.keys());
    EXPECT_EQ(copy->postWrapMode, engine::WrapMode::Clamp);
    // The last key is at 1, so the looping source maps 1.25 back to 0.25, while the clamped copy
    // holds its end value 1.
    EXPECT_FLOAT_EQ(source.Evaluate(1.25f), source.Evaluate(0.25f));
    EXPECT_FLOAT_EQ(copy->Evaluate(1.25f), 1.0f);

    source.AddKey(2.0f, 5.0f);  // the copy is independent
    // The source now has three keys, and the copy still has its own two.
    EXPECT_EQ(copy->length(), 2);
}

TEST(GradientExtensionTest, CopyTakesKeysAndMode) {
    EXPECT_FALSE(GradientExtension::Copy(std::nullopt).has_value());

    engine::Gradient source;
    source.SetKeys({{engine::Color(1, 0, 0), 0.0f}, {engine::Color(0, 0, 1), 1.0f}}, {{0.5f, 0.0f}});
    source.mode = engine::GradientMode::Fixed;
    auto copy = GradientExtension::Copy(source);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, source);
    EXPECT_EQ(copy->Evaluate(0.4f), source.Evaluate(0.4f));
}

}  // namespace
}  // namespace tavor
