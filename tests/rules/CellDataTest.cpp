/*
 * Checks the change counter of CellGrid, which lets a holder of an earlier value notice that the
 * cells may have changed since.
 */
#include "rules/model/CellData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavor {
namespace {

// Reads leave the generation alone; every way the cells can change raises
// it above every value the grid had before, the source of a move included.
TEST(BoardGridTest, GenerationRisesOnEveryChangeAndNeverComesBack) {
    CellGrid grid(3, 2);
    const std::uint64_t start = grid.Generation();
    // The const reference selects the const overload of At; the same call on grid itself would
    // count as a change.
    const CellGrid& view = grid;
    (void)view.At(1, 1);
    (void)view.Contains(2, 1);
    EXPECT_EQ(grid.Generation(), start);
    grid.At(1, 1).myData = 2;
    EXPECT_GT(grid.Generation(), start);

    CellGrid busy(3, 2);
    for (int i = 0; i < 50; ++i) (void)busy.At(0, 0);
    const std::vector<std::pair<std::string, std::function<void(CellGrid&)>>> changes = {
        {"copy of a fresh grid", [](CellGrid& g) { g = CellGrid(4, 4); }},
        {"copy of a busier grid", [&](CellGrid& g) { g = busy; }},
        {"move of a fresh grid", [](CellGrid& g) {
             CellGrid fresh(1, 1);
             g = std::move(fresh);
         }},
        {"mutable access", [](CellGrid& g) { (void)g.At(0, 0); }},
    };
    // The changes run in turn on one grid, and each must pass the highest value so far. The move
    // leaves a 1 by 1 grid, so the last entry can touch only (0, 0).
    std::uint64_t highest = grid.Generation();
    for (const auto& [name, change] : changes) {
        change(grid);
        EXPECT_GT(grid.Generation(), highest) << name;
        highest = grid.Generation();
    }

    CellGrid source(2, 2);
    const std::uint64_t before = source.Generation();
    // A newly constructed grid has no past of its own, so it may take over the source's value.
    CellGrid taken(std::move(source));
    EXPECT_EQ(taken.Generation(), before);
    EXPECT_GT(source.Generation(), before) << "a moved-from grid has changed";
    const std::uint64_t takenBefore = taken.Generation();
    grid = std::move(taken);
    EXPECT_GT(taken.Generation(), takenBefore);
}

}  // namespace
}  // namespace tavor
