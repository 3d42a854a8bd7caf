#include "platform/WallClock.h"

#include <gtest/gtest.h>

namespace tavor::platform {

TEST(WallClockTest, ManualClockMovesOnlyWhenTold) {
    using namespace std::chrono;
    ManualWallClock c(system_clock::time_point(seconds(1000)), 3600);
    EXPECT_EQ(c.Now(), system_clock::time_point(seconds(1000)));
    c.Advance(milliseconds(1500));
    EXPECT_EQ(c.Now(), system_clock::time_point(milliseconds(1001500)));
    EXPECT_EQ(c.LocalOffsetSeconds(), 3600);
}

}  // namespace tavor::platform
