/*
 * Runs one table of doubles through both truncations: fractions are dropped toward zero, values
 * out of range saturate, and infinities and NaN give 0.
 */
#include "foundation/values/Truncate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tavor {
namespace {

TEST(TruncateTest, TowardZeroSaturatedAndZeroForNonFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        std::int32_t to32;
        std::int64_t to64;
    };
    // The upper stop for 64 bits is 2^63 − 1024, the largest double below 2^63; the type's own
    // maximum, 2^63 − 1, has no exact double.
    const Case cases[] = {
        {1234.9, 1234, 1234},
        {-1234.9, -1234, -1234},
        {0.999, 0, 0},
        {-0.5, 0, 0},
        {2147483647.9, 2147483647, 2147483647},
        {3e9, 2147483647, 3000000000},
        {-3e9, -2147483647 - 1, -3000000000},
        {1e19, 2147483647, 9223372036854774784},
        {-1e19, -2147483647 - 1, std::numeric_limits<std::int64_t>::min()},
        {inf, 0, 0},
        {-inf, 0, 0},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToInt32(c.value), c.to32) << c.value;
        EXPECT_EQ(TruncateToInt64(c.value), c.to64) << c.value;
    }
}

}  // namespace
}  // namespace tavor
