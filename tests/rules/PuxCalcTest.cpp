/*
 * Checks the conversion between fine positions and board cells, 1000 units to a cell, at its
 * rounding edges, across both calculation paths and at the ends of the 32-bit range.
 */
#include "rules/PuxCalc.h"

#include <limits>

#include <gtest/gtest.h>

namespace tavor {
namespace {

// The cell is (pos + 500) / 1000 rounded down, not towards zero. For -501 that is -1 / 1000, which
// gives -1 where plain integer division would give 0.
TEST(PuxCalcTest, CellOfAPositionAtTheBoundaries) {
    struct Case {
        std::int32_t pos, cell;
    };
    for (const Case c : {Case{-501, -1}, Case{-500, 0}, Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{1499, 1},
                         Case{1500, 2}, Case{-1500, -1}, Case{-1501, -2}, Case{11499, 11}}) {
        EXPECT_EQ(PuxCalc::GetCellX(c.pos), c.cell) << c.pos;
        EXPECT_EQ(PuxCalc::GetCellY(c.pos), c.cell) << c.pos;
    }
    EXPECT_EQ(PuxCalc::GetCell(Point(3500, -501)), Point(4, -1));
}

TEST(PuxCalcTest, IntegerCellOfAPositionEqualsTheSinglePrecisionFormulaEverywhereItIsTaken) {
    // Every position of the integer path, and a margin of the wide one.
    std::int64_t differences = 0;
    for (std::int32_t pos = -PuxCalc::kExactRange - 4000; pos <= PuxCalc::kExactRange + 4000; ++pos) {
        if (PuxCalc::GetCellX(pos) != PuxCalc::GetCellXWide(pos)) ++differences;
    }
    // Counted and checked once, so a fault can't print a failure for every position.
    EXPECT_EQ(differences, 0);
}

TEST(PuxCalcTest, PositionsAndObjectSizes) {
    EXPECT_EQ(PuxCalc::GetPosition(Point(3, -2)), Point(3000, -2000));
    EXPECT_EQ(PuxCalc::GetCell(PuxCalc::GetPosition(Point(6, 11))), Point(6, 11));
    // Two units less than the cells covered: 1000 - 2 and 2000 - 2.
    EXPECT_EQ(PuxCalc::GetCellObjSize(1), 998);
    EXPECT_EQ(PuxCalc::GetCellObjSize(2), 1998);
}

TEST(PuxCalcTest, ExtremePositionsDoNotWrap) {
    // pos + 500 would wrap in 32 bits at the top end.
    EXPECT_GT(PuxCalc::GetCellX(std::numeric_limits<std::int32_t>::max()), 2000000);
    EXPECT_LT(PuxCalc::GetCellX(std::numeric_limits<std::int32_t>::min()), -2000000);
}

}  // namespace
}  // namespace tavor
