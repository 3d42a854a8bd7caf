/*
 * Checks how server time is read from text and from protocol milliseconds, and how an answer sets
 * the clock. ApplyServerClockRes parses the text and stores it against the local receive tick,
 * adding half the round trip; Now then moves on by the local ticks passed since. When an answer is
 * missing, carries an error or can't be parsed, the clock keeps its earlier value.
 */
#include "proto/rules/ServerClockText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavor {
namespace {

using namespace std::chrono;

// Builds expected values without the parser under test. The date is cast to ticks first, so the
// last argument can add single ticks of 100 ns; the date itself is not validated.
ServerTime Utc(int y, int mo, int d, int h, int mi, int s, std::int64_t ticks = 0) {
    return time_point_cast<Ticks>(sys_days{year{y} / mo / d}) + hours(h) + minutes(mi) + seconds(s) + Ticks(ticks);
}

TEST(ServerClockTextTest, ReadsClockTexts) {
    // Texts that name no zone are read at UTC+9 here, so 12:00 becomes 03:00 UTC, and a date alone
    // means local midnight, which is 15:00 UTC on the day before.
    const seconds local = hours(9);
    struct Case {
        const char* text;
        std::optional<ServerTime> expected;
    };
    const Case cases[] = {
        {"2019-07-10T12:00:00Z", Utc(2019, 7, 10, 12, 0, 0)},
        {"2019-07-10T12:00:00", Utc(2019, 7, 10, 3, 0, 0)},  // device-local time
        {"2019-07-10 12:00:00+02:00", Utc(2019, 7, 10, 10, 0, 0)},
        {"2019-07-10T12:00:00.1234567-0130", Utc(2019, 7, 10, 13, 30, 0, 1234567)},
        {"2019/07/10 12:00:00 UTC", Utc(2019, 7, 10, 12, 0, 0)},
        {"7/10/2019 1:05:00 PM", Utc(2019, 7, 10, 4, 5, 0)},
        {"2019-07-10", Utc(2019, 7, 9, 15, 0, 0)},
        {"2019-02-30T00:00:00Z", std::nullopt},
        {"2019-07-10T25:00:00Z", std::nullopt},
        {"2019-07-10T12:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    // A written offset is subtracted to reach UTC: 12:00 at -0130 gives 13:30. Impossible dates
    // and trailing text give no value; 02-30 does not roll over into March.
    for (const auto& c : cases) EXPECT_EQ(ParseClockText(c.text, local), c.expected) << c.text;
}

TEST(ServerClockTextTest, AnswerSetsClockWithHalfTheRoundTrip) {
    ServerClock clock;
    // A clock that was never set has no time to give, which callers must handle.
    EXPECT_FALSE(clock.Now(Ticks(0)));
    proto::ServerClockRes res;
    res.set_clock("2019-07-10T12:00:00Z");
    // The sent tick is deliberately not zero: only the 400 ms between sending and receiving may
    // matter, and half of it, 200 ms, is added to the server's text.
    const Ticks sent = duration_cast<Ticks>(seconds(100));
    const Ticks received = sent + duration_cast<Ticks>(milliseconds(400));
    ASSERT_EQ(ApplyServerClockRes(clock, &res, sent, received, hours(0)), proto::NONE);
    EXPECT_EQ(clock.Now(received), Utc(2019, 7, 10, 12, 0, 0) + milliseconds(200));
    EXPECT_EQ(clock.Now(received + duration_cast<Ticks>(seconds(5))),
              Utc(2019, 7, 10, 12, 0, 5) + milliseconds(200));

    // An odd round trip is halved toward zero.
    ServerClock odd;
    ASSERT_EQ(ApplyServerClockRes(odd, &res, Ticks(0), Ticks(3), hours(0)), proto::NONE);
    EXPECT_EQ(odd.Now(Ticks(3)), Utc(2019, 7, 10, 12, 0, 0) + Ticks(1));
}

TEST(ServerClockTextTest, FailuresLeaveTheClock) {
    ServerClock clock;
    clock.Store(Utc(2020, 1, 1, 0, 0, 0), Ticks(0));
    proto::ServerClockRes res;
    // The text is valid on purpose, so this shows that the response's own error is returned before
    // the text is used.
    res.set_error(proto::INVALID_BASE_DATA);
    res.set_clock("2019-07-10T12:00:00Z");
    EXPECT_EQ(ApplyServerClockRes(clock, nullptr, Ticks(0), Ticks(1), hours(0)), proto::NETWORK_ERROR);
    EXPECT_EQ(ApplyServerClockRes(clock, &res, Ticks(0), Ticks(1), hours(0)), proto::INVALID_BASE_DATA);
    res.set_error(proto::NONE);
    res.set_clock("not a time");
    EXPECT_EQ(ApplyServerClockRes(clock, &res, Ticks(0), Ticks(1), hours(0)), proto::INVALID_RESPONSE);
    // Reading at the tick of the first Store must give exactly the stored time, which shows that
    // none of the three failures replaced it.
    EXPECT_EQ(clock.Now(Ticks(0)), Utc(2020, 1, 1, 0, 0, 0));
}

TEST(ServerClockTextTest, ProtocolTimesAreEpochMillisecondsAndSaturate) {
    EXPECT_EQ(ServerTimeFromEpochMilliseconds(0), ServerTime(Ticks(0)));
    EXPECT_EQ(ServerTimeFromEpochMilliseconds(1'500), ServerTime(Ticks(15'000'000)));
    EXPECT_EQ(ServerTimeFromEpochMilliseconds(-1), ServerTime(Ticks(-10'000)));
    EXPECT_EQ(ServerTimeFromEpochMilliseconds(1'577'836'800'000), Utc(2020, 1, 1, 0, 0, 0));
    const auto max = std::numeric_limits<std::int64_t>::max();
    // Multiplying these extremes by 10,000 would overflow 64 bits and could change the sign. The
    // values compared against are just inside the convertible range, so the order holds only if
    // the conversion clamps.
    EXPECT_GT(ServerTimeFromEpochMilliseconds(max), ServerTimeFromEpochMilliseconds(max / 10'000 - 1));
    EXPECT_LT(ServerTimeFromEpochMilliseconds(-max - 1), ServerTimeFromEpochMilliseconds(-(max / 10'000) + 1));
}

}  // namespace
}  // namespace tavor
