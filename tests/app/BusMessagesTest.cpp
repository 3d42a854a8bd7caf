#include "app/BusMessages.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(GameRemainTimeChangedMessageTest, RemainTimeIsWholeSecondsRoundedDown) {
    const struct {
        std::int64_t ms;
        int seconds;
    } cases[] = {{0, 0}, {999, 0}, {1999, 1}, {2000, 2}, {-1, -1},
                 {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(GameRemainTimeChangedMessage::FromMilliseconds(c.ms).RemainTime, c.seconds);
    }
}

}  // namespace
}  // namespace tavor
