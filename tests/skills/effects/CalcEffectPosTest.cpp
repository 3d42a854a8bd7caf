#include "skills/effects/CalcEffectPos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavor::testing {
namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CalcEffectPos Path(Vector3 from, Vector3 to, float slop) {
    CalcEffectPos path;
    path.InitData(from, to, slop);
    return path;
}

struct Leg {
    Vector3 from;
    Vector3 to;
};

// Up, down (opposite to the frame's up axis), sideways, slanted and in depth.
const std::vector<Leg> kLegs = {
    {{0, 0, 0}, {0, 800, 0}},   {{10, 500, 0}, {10, -300, 0}}, {{-200, 40, 0}, {600, 40, 0}},
    {{3, 7, 0}, {-120, 260, 0}}, {{0, 0, 0}, {0, 0, 90}},
};

TEST(CalcEffectPosTest, EveryPathRunsFromItsStartToItsEnd) {
    for (const Leg& leg : kLegs) {
        for (float slop : {-1.0f, 0.0f, 1.0f, 0.35f}) {
            SCOPED_TRACE(::testing::Message() << "slope " << slop << " to " << leg.to.x << "," << leg.to.y);
            const CalcEffectPos path = Path(leg.from, leg.to, slop);
            ExpectNear(path.GetPosition(0.0f), leg.from);
            ExpectNear(path.GetPosition(1.0f), leg.to);
        }
    }
}

// Slope −1 bows a vertical path of 800 by m/8 = 100 towards +x at its middle;
// +1 the other way; the advance along the line is steady.
TEST(CalcEffectPosTest, ASlopeBowsThePathSidewaysByAnEighthOfItsLength) {
    ExpectNear(Path({0, 0, 0}, {0, 800, 0}, -1.0f).GetPosition(0.5f), {100, 400, 0});
    ExpectNear(Path({0, 0, 0}, {0, 800, 0}, 1.0f).GetPosition(0.5f), {-100, 400, 0});
    ExpectNear(Path({0, 0, 0}, {0, 800, 0}, -1.0f).GetPosition(0.25f), {75, 200, 0});
    // Turned with the path: a path to the right bows downwards for −1.
    ExpectNear(Path({0, 0, 0}, {800, 0, 0}, -1.0f).GetPosition(0.5f), {400, -100, 0});
    // Past the end when t runs over 1 (trails do not clamp).
    EXPECT_GT(Path({0, 0, 0}, {0, 800, 0}, -1.0f).GetPosition(1.1f).y, 800.0f);
}

TEST(CalcEffectPosTest, WithoutASlopeThePathIsStraightAndEased) {
    const CalcEffectPos path = Path({100, 100, 0}, {100, 500, 0}, 0.0f);
    // start + v·(0.5t + 1.5t² − t³)
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const float s = 0.5f * t + 1.5f * t * t - t * t * t;
        ExpectNear(path.GetPosition(t), {100, 100 + 400 * s, 0});
    }
}

TEST(CalcEffectPosTest, StartAndEndTogetherStayAtTheStart) {
    for (float slop : {-1.0f, 0.0f, 1.0f}) {
        const CalcEffectPos path = Path({30, -20, 5}, {30, -20, 5}, slop);
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) ExpectNear(path.GetPosition(t), {30, -20, 5});
    }
}

}  // namespace
}  // namespace tavor::testing
