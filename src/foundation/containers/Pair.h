#pragma once
// A plain mutable pair with identity equality: two pairs are equal only when
// they are the same object (holders share one through a pointer).
#include <utility>

namespace tavor {

template <class T, class U>
class Pair {
public:
    Pair() = default;
    Pair(T first, U second) : First(std::move(first)), Second(std::move(second)) {}

    T First{};
    U Second{};

    bool operator==(const Pair& other) const { return this == &other; }
};

}  // namespace tavor
