/*
 * Checks ArrayUtil::New, which returns a zero-filled grid indexed by column and then row, or an
 * empty optional if either size is below 1.
 */
#include "foundation/containers/ArrayUtil.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(ArrayUtilTest, NewGivesWidthArraysOfHeightDefaults) {
    auto grid = ArrayUtil::New<int>(3, 2);
    ASSERT_TRUE(grid.has_value());
    ASSERT_EQ(grid->size(), 3u);
    for (const auto& column : *grid) {
        ASSERT_EQ(column.size(), 2u);
        EXPECT_EQ(column[0], 0);
        EXPECT_EQ(column[1], 0);
    }
    (*grid)[2][1] = 9;  // columns are separate arrays
    EXPECT_EQ((*grid)[1][1], 0);
}

TEST(ArrayUtilTest, ZeroOrNegativeSizeGivesNone) {
    // Each bad size is paired with a valid one, so both parameters are tested separately.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 3}, std::pair{3, -1}}) {
        EXPECT_FALSE(ArrayUtil::New<int>(w, h).has_value()) << w << "x" << h;
    }
}

}  // namespace
}  // namespace tavor
