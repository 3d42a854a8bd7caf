/*
 * Compares StableInsertionSort with std::stable_sort on fixed edge cases and random key lists.
 * Each item carries its starting position, so two equal keys that change places make the results
 * differ.
 */
#include "foundation/containers/StableInsertionSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace tavor {
namespace {

using Item = std::pair<int, int>;  // (key, position before sorting)

std::vector<Item> Tagged(const std::vector<int>& keys) {
    std::vector<Item> out;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) out.emplace_back(keys[static_cast<size_t>(i)], i);
    return out;
}

TEST(StableInsertionSortTest, OrdersAsStableSortDoesEqualKeysKeepingTheirOrder) {
    // Looks at the key alone: (1, 1) and (1, 3) from {3, 1, 2, 1, 3, 0} count as equal.
    const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
    std::vector<std::vector<int>> cases = {{}, {1}, {2, 1}, {1, 1, 1}, {3, 1, 2, 1, 3, 0}, {5, 4, 3, 2, 1, 0}};
    std::mt19937 random(7);
    for (int n = 0; n < 20; ++n) {
        std::vector<int> keys(40);
        // Forty keys drawn from six values must contain ties, and the fixed seed repeats the same
        // lists.
        for (int& k : keys) k = static_cast<int>(random() % 6);
        cases.push_back(keys);
    }
    for (const auto& keys : cases) {
        std::vector<Item> expected = Tagged(keys);
        std::stable_sort(expected.begin(), expected.end(), byKey);
        std::vector<Item> sorted = Tagged(keys);
        StableInsertionSort(sorted.begin(), sorted.end(), byKey);
        EXPECT_EQ(sorted, expected);
    }
}

}  // namespace
}  // namespace tavor
