#pragma once
// Whole-number arithmetic on counters that the server fills (balances,
// ratings, item counts, play time): results are held at the ends of the
// target's range instead of wrapping, so no value from outside can make the
// arithmetic undefined.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavor {

inline std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) { return ClampToInt32(std::int64_t{a} + b); }

inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

}  // namespace tavor
