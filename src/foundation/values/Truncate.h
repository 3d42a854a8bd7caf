#pragma once
// Floating values of play state (scores, skill points, reward amounts, clock
// seconds) turned into the whole numbers that messages and timers carry:
// truncated toward zero, saturated at the target's range, and 0 for NaN or an
// infinity, so no value read from outside can make the conversion undefined.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavor {

inline std::int32_t TruncateToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

inline std::int64_t TruncateToInt64(double value) {
    if (!std::isfinite(value)) return 0;
    // The nearest doubles inside the int64 range.
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -9223372036854775808.0, 9223372036854774784.0));
}

}  // namespace tavor
