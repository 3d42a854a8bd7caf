/*
 * Checks the colour a Gradient gives with no keys, between keys, beyond them and for NaN, in blend
 * and fixed mode.
 */
#include "engine/animation/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavor::engine {
namespace {

TEST(GradientTest, BlendAndFixedModes) {
    Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::white());

    // Colour and opacity have separate keys: at 0.25 the colour is a quarter of the way, the
    // opacity half way.
    gradient.SetKeys({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color mid = gradient.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.9f).a, 0.0f);  // the last opacity key holds
    EXPECT_EQ(gradient.Evaluate(-1.0f), Color(1, 0, 0, 1));

    gradient.mode = GradientMode::Fixed;
    // Fixed takes the next key whole, without blending.
    EXPECT_EQ(gradient.Evaluate(0.25f), Color(0, 0, 1, 0));
    EXPECT_EQ(gradient.Evaluate(std::numeric_limits<float>::quiet_NaN()), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace tavor::engine
