/*
 * Checks that Pair compares by identity rather than by value, and that changing Second leaves
 * First alone.
 */
#include "foundation/containers/Pair.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(PairTest, MutableAndEqualOnlyToItself) {
    Pair<int, int> a(1, 2);
    Pair<int, int> b(1, 2);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);  // same values, different objects
    a.Second = 5;
    EXPECT_EQ(a.First, 1);
    EXPECT_EQ(a.Second, 5);
}

}  // namespace
}  // namespace tavor
