/*
 * Checks the text form of matching times and the events built from them, which stay queued until
 * FlushEvents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/services/UlmeterWrapper.h"

namespace tavor {
namespace {

TEST(UlmeterMatchingEventTest, TheTimeGoesToTheNearestTenthWithHalvesToTheEvenOne) {
    // Both 12.25 and 12.75 are exact in binary, so they are true ties: they go to the even tenths
    // 12.2 and 12.8. Whole results lose the decimal point.
    EXPECT_EQ(UlmeterWrapper::MatchingTimeText(12.25f), "12.2");
    EXPECT_EQ(UlmeterWrapper::MatchingTimeText(12.75f), "12.8");
    EXPECT_EQ(UlmeterWrapper::MatchingTimeText(3.0f), "3");
    EXPECT_EQ(UlmeterWrapper::MatchingTimeText(0.04f), "0");
    EXPECT_EQ(UlmeterWrapper::MatchingTimeText(0.96f), "1");
}

TEST(UlmeterMatchingEventTest, TheEventWaitsForTheFlushAndNamesItsTagAndMode) {
    UlmeterWrapper::ResetForTests();
    UlmeterWrapper& analytics = UlmeterWrapper::Inst();
    // The first argument selects the tag, 0 for MATCH and 3 for TRANSACTION_ERROR; the second
    // selects the mode, 1 for MULTI_RB and 0 for MULTI_FB.
    analytics.TrackMatchingEvent(0, 1, 12.25f, 1500, 3);
    analytics.TrackMatchingEvent(3, 0, 0.5f, 0, 3);
    EXPECT_TRUE(analytics.Calls().empty());
    analytics.FlushEvents();
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"TrackMatchingEvent MATCH MULTI_RB 12.2 1500 3",
                                                           "TrackMatchingEvent TRANSACTION_ERROR MULTI_FB 0.5 0 3"}));
    UlmeterWrapper::ResetForTests();
}

}  // namespace
}  // namespace tavor
