/*
 * Checks that FromMilliseconds turns a 64-bit millisecond count into whole int seconds.
 */
#include "app/BusMessages.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(GameRemainTimeChangedMessageTest, RemainTimeIsWholeSecondsTruncatedTowardZero) {
    // Flooring would turn -1500 into -2 instead of -1. The 64-bit extremes are still beyond int
    // after division by 1000, so they must clamp.
    const struct {
        std::int64_t ms;
        int seconds;
    } cases[] = {{0, 0}, {999, 0}, {1999, 1}, {2000, 2}, {-1, 0}, {-999, 0}, {-1000, -1}, {-1500, -1},
                 {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
                 {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(GameRemainTimeChangedMessage::FromMilliseconds(c.ms).RemainTime, c.seconds);
    }
}

}  // namespace
}  // namespace tavor
