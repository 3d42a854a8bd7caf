/*
 * Checks the manual clock, the breakdown of seconds since 1970 into calendar fields, and the local
 * time taken from the process-wide clock.
 */
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tavor::platform {

TEST(WallClockTest, ManualClockMovesOnlyWhenTold) {
    using namespace std::chrono;
    ManualWallClock c(system_clock::time_point(seconds(1000)), 3600);
    EXPECT_EQ(c.Now(), system_clock::time_point(seconds(1000)));
    c.Advance(milliseconds(1500));
    // 1000 s plus 1500 ms is 1001500 ms, so the half second is kept.
    EXPECT_EQ(c.Now(), system_clock::time_point(milliseconds(1001500)));
    EXPECT_EQ(c.LocalOffsetSeconds(), 3600);
}

TEST(WallClockTest, CalendarFieldsOfSecondsAndOfTheLocalNow) {
    struct Row {
        std::int64_t seconds;
        CivilTime expected;
    };
    // The rows cover the epoch, a second before it, which must round down into the previous day, a
    // leap day (3723 s is 1:02:03) and the last second of 2099.
    const Row rows[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {951782400 + 3723, {2000, 2, 29, 1, 2, 3}},
        {4102444799, {2099, 12, 31, 23, 59, 59}},
    };
    for (const Row& row : rows) {
        const CivilTime t = BreakDownSeconds(row.seconds);
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second),
                  std::make_tuple(row.expected.year, row.expected.month, row.expected.day, row.expected.hour,
                                  row.expected.minute, row.expected.second))
            << row.seconds;
    }
    // 23:30 UTC is the next day at UTC+9.
    using namespace std::chrono;
    // 23:30 plus 9 hours is 32:30, so 8:30 on the next day, which here also moves the month on to
    // February.
    SetWallClock(std::make_shared<ManualWallClock>(sys_days(year(2024) / 1 / 31) + hours(23) + minutes(30), 9 * 3600));
    const CivilTime local = LocalCivilTime();
    EXPECT_EQ(std::make_tuple(local.year, local.month, local.day, local.hour, local.minute),
              std::make_tuple(2024, 2u, 1u, 8, 30));
    SetWallClock(nullptr);
}

}  // namespace tavor::platform
