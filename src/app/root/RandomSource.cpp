/*
 * Builds seeded integer draws and guards draws from any source.
 */
#include "app/root/RandomSource.h"

#include <memory>
#include <random>

namespace tavor {

RandomSource MakeSeededRandomSource(std::uint32_t seed) {
    // Shared, so copies of the returned function advance one common sequence.
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](std::int32_t min, std::int32_t max) -> std::int32_t {
        if (max <= min) return min;
        // The distribution includes both ends, hence max - 1: [0, 3) draws 0, 1 or 2.
        std::uniform_int_distribution<std::int64_t> d(min, static_cast<std::int64_t>(max) - 1);
        return static_cast<std::int32_t>(d(*generator));
    };
}

std::int32_t DrawInRange(const RandomSource& source, std::int32_t min, std::int32_t max) {
    if (max <= min || !source) return min;
    const std::int32_t r = source(min, max);
    return r < min || r >= max ? min : r;
}

}  // namespace tavor
