/*
 * Fixes the arithmetic of Point at its edges: dividing by zero gives 0, integer results wrap in 32
 * bits, and float components are truncated before they are subtracted. Equality and hashing go by
 * the coordinates, so points work as keys of unordered containers.
 */
#include "foundation/containers/Point.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace tavor {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(PointTest, DivisionTruncatesAndNeverTraps) {
    struct Case {
        Point p;
        std::int32_t n;
        Point expected;
    };
    // Quotients go toward zero, so -7 / 2 is -3, not -4. kMin / -1 would be 2147483648, one more
    // than fits, and wraps back to kMin.
    const Case cases[] = {
        {{7, -7}, 2, {3, -3}},
        {{-7, 7}, -2, {3, -3}},
        {{5, 9}, 0, {0, 0}},
        {{kMin, kMax}, -1, {kMin, -kMax}},
        {{kMin, 1}, 1, {kMin, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p / c.n, c.expected) << c.p.x << "," << c.p.y << " / " << c.n;
    }
}

TEST(PointTest, ArithmeticWrapsInThirtyTwoBits) {
    EXPECT_EQ(Point(kMax, 1) + Point(1, 1), Point(kMin, 2));
    EXPECT_EQ(Point(kMin, 0) - Point(1, 0), Point(kMax, 0));
    // 2 * 2147483647 is 4294967294, two short of 2^32, and so wraps to -2.
    EXPECT_EQ(2 * Point(kMax, 3), Point(-2, 6));
    EXPECT_EQ(Point(3, -4) * 1000, Point(3000, -4000));
}

TEST(PointTest, SubtractingAVectorTruncatesItsComponents) {
    // The vector becomes (0, -1), which gives 1 - 0 and 2 + 1.
    EXPECT_EQ(Point(1, 2) - engine::Vector2(0.9f, -1.9f), Point(1, 3));
    // NaN counts as 0, and 1e30 is limited to kMax; a plain cast of either would be undefined in
    // C++.
    EXPECT_EQ(Point(0, 0) - engine::Vector2(std::numeric_limits<float>::quiet_NaN(), 1e30f), Point(0, -kMax));
}

TEST(PointTest, EqualityHashAndMagnitude) {
    // x moves up 16 bits before y joins it: 1 * 65536 + 2 = 65538.
    EXPECT_EQ(Point(1, 2).GetHashCode(), 65538);
    EXPECT_EQ(Point(-1, 0).GetHashCode(), -65536);
    EXPECT_EQ(Point(0x10000, 5).GetHashCode(), 5);  // the high bits shift out
    EXPECT_TRUE(Point(1, 2) != Point(1, 3));
    EXPECT_TRUE(Point(1, 2).Equals(Point(1, 2)));
    EXPECT_FALSE(Point(1, 2).Equals(engine::Vector2(1, 2)));
    EXPECT_FLOAT_EQ(Point(3, -4).magnitude(), 5.0f);

    std::unordered_set<Point> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(std::hash<Point>{}(Point(1, 2)), std::hash<Point>{}(Point(1, 2)));
}

}  // namespace
}  // namespace tavor
