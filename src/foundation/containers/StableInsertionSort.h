#pragma once
// A stable sort that allocates nothing: insertion sort, for the short lists
// sorted every step (quadratic at worst, linear on a list already in order).
// Gives the same order as std::stable_sort with the same comparison.
#include <iterator>
#include <utility>

namespace tavor {

template <class It, class Less>
void StableInsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i))) continue;
        auto moving = std::move(*i);
        It j = i;
        do {
            *j = std::move(*std::prev(j));
            --j;
        } while (j != first && less(moving, *std::prev(j)));
        *j = std::move(moving);
    }
}

}  // namespace tavor
