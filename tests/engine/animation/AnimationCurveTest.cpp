#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavor::engine {
namespace {

TEST(AnimationCurveTest, HermiteBetweenKeys) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
    }
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_NEAR(linear.Evaluate(0.3f), 0.3f, 1e-6f);

    // Slopes are per unit of time: a segment of length 2 from 0 to 4 with
    // slope 2 on both ends is a straight line.
    AnimationCurve wide({{1, 0, 0, 2}, {3, 4, 2, 0}});
    EXPECT_NEAR(wide.Evaluate(2.5f), 3.0f, 1e-5f);

    // Three keys: each segment uses its own pair.
    AnimationCurve three({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_NEAR(three.Evaluate(1.5f), 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(three.Evaluate(1.0f), 10.0f);
}

TEST(AnimationCurveTest, ClampsOutsideByDefaultAndWraps) {
    AnimationCurve curve = AnimationCurve::Linear(0, 2, 1, 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 4.0f);

    curve.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(curve.Evaluate(2.25f), 2.5f, 1e-5f);
    curve.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(1.25f), 3.5f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 2.5f, 1e-5f);
    curve.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(curve.Evaluate(-0.25f), 3.5f, 1e-5f);
}

TEST(AnimationCurveTest, DegenerateCurvesAndTimesStayFinite) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{3, 7}}).Evaluate(-100), 7.0f);

    AnimationCurve stepped({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5}});
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.9f), 1.0f);

    AnimationCurve looped = AnimationCurve::Linear(0, 0, 1, 1);
    looped.postWrapMode = WrapMode::Loop;
    EXPECT_FALSE(std::isnan(looped.Evaluate(std::numeric_limits<float>::infinity())));
    EXPECT_FALSE(std::isnan(looped.Evaluate(std::numeric_limits<float>::quiet_NaN())));

    AnimationCurve sorted;
    sorted.AddKey(1, 1);
    EXPECT_EQ(sorted.AddKey(0, 0), 0);
    EXPECT_FLOAT_EQ(sorted.keys()[0].time, 0.0f);
}

}  // namespace
}  // namespace tavor::engine
