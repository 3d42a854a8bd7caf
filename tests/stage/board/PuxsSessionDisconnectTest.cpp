/*
 * Checks that ListenDisconnects delivers each disconnect to its callback until the returned
 * subscription is disposed.
 */
#include "stage/board/PuxsSessionDisconnect.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor::testing {
namespace {

TEST(PuxsSessionDisconnect, TheListenerHearsEachDisconnectUntilItsSubscriptionEnds) {
    Skarn::MulticastDelegate<int, const std::string&, bool> onDisconnect;
    int heard = 0;
    engine::Subscription listening = ListenDisconnects(onDisconnect, [&] { ++heard; });
    onDisconnect.Invoke(1, "Disconnect", false);
    onDisconnect.Invoke(2, "Timeout", true);
    EXPECT_EQ(heard, 2);
    listening.Dispose();
    onDisconnect.Invoke(3, "Disconnect", false);
    EXPECT_EQ(heard, 2);
    // An empty callback yields a subscription that is already disposed, so the caller has nothing
    // to end.
    EXPECT_TRUE(ListenDisconnects(onDisconnect, nullptr).IsDisposed());
}

}  // namespace
}  // namespace tavor::testing
