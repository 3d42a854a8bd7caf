#include "rules/PuxRand.h"

namespace tavor {

void PuxRand::Seed(std::int32_t seed) {
    _seed = seed;
    _randNum = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    _randCount = 0;
}

std::int32_t PuxRand::Rand() {
    _randCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(_randCount) + 1u);
    _randNum = _randNum * 1103515245ull + 12345ull;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_randNum >> 16));
}

std::int32_t PuxRand::Range(std::int32_t min, std::int32_t max) {
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    if (diff == 0) return max;
    const std::int32_t r = Rand();
    // -1 divides everything (and INT32_MIN / -1 would trap); a divisor of
    // INT32_MIN leaves r unchanged except for r == INT32_MIN, which gives 0,
    // so the absolute value below never overflows.
    std::int32_t rem = diff == -1 ? 0 : r % diff;
    if (rem < 0) rem = -rem;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(rem));
}

}  // namespace tavor
