/*
 * Checks when a rich event admission record counts as finished or closed, which admission types
 * are sold, and when a star-piece reward waits to be collected. The time rules take an optional
 * server time, so one table covers both a known time and none. The reward rule reads the response
 * message alone, and its test edits that one message between expectations.
 */
#include "proto/rules/RichEventAdmission.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(RichEventAdmissionTest, FinishedAndClosedOnTheServerClockOnly) {
    proto::RichEventAdmissionInfo record;
    record.set_finishat(10'000);
    record.set_closeat(20'000);
    // A millisecond is 10,000 ticks, so the rows that add Ticks(1) catch a comparison that rounds
    // to milliseconds or accepts equality.
    const auto at = [](std::int64_t ms) { return std::optional(ServerTimeFromEpochMilliseconds(ms)); };
    struct Case {
        std::optional<ServerTime> now;
        bool finished, closed;
    };
    const Case cases[] = {
        {at(9'999), false, false},
        {at(10'000), false, false},  // exactly at finishAt: zero ticks apart
        {*at(10'000) + Ticks(1), true, false},
        {at(20'000), true, false},
        {*at(20'000) + Ticks(1), true, true},
        // No server clock: open, however long ago the record closed.
        {std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFinished(&record, c.now), c.finished);
        EXPECT_EQ(IsClosed(&record, c.now), c.closed);
    }
    // A null record is neither finished nor closed, even at a time past both limits used above.
    EXPECT_FALSE(IsFinished(nullptr, at(99'999)));
    EXPECT_FALSE(IsClosed(nullptr, at(99'999)));

    EXPECT_TRUE(OffersAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY));
    EXPECT_TRUE(OffersAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_BOTH));
    EXPECT_FALSE(OffersAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_EVENT_ONLY));
    EXPECT_FALSE(OffersAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_NONE));
}

TEST(RichEventAdmissionTest, RewardWaitsWhenAReachedStepIsNotReceived) {
    proto::RichEventInfoRes info;
    info.set_currentusermainstarpiece(30);
    EXPECT_FALSE(IsRewardToReceiveExist(info));
    auto* reached = info.add_mainstarpiecerewardlist();
    reached->set_rewardcondition(30);
    reached->set_received(true);
    // The 60 step is not received either, but 30 pieces don't reach it, so it must not count as
    // waiting. The reached pointer survives this add because a repeated message field keeps its
    // elements in place when it grows.
    info.add_mainstarpiecerewardlist()->set_rewardcondition(60);
    EXPECT_FALSE(IsRewardToReceiveExist(info));
    // Holding exactly 30 pieces reaches the 30 step, so clearing its received flag is enough to
    // change the answer.
    reached->set_received(false);
    EXPECT_TRUE(IsRewardToReceiveExist(info));
}

}  // namespace
}  // namespace tavor
