#pragma once
// The uniform integer draw that the root's stores use (list shuffles, retry
// jitter). Injected, so that tests are deterministic.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>

namespace tavor {

// A draw in [min, max); min when max <= min.
using RandomSource = std::function<std::int32_t(std::int32_t min, std::int32_t max)>;

// A source over a generator of its own, started from `seed`.
RandomSource MakeSeededRandomSource(std::uint32_t seed);

// source(min, max), held to [min, max) whatever the source answers (min when
// max <= min or without a source).
std::int32_t DrawInRange(const RandomSource& source, std::int32_t min, std::int32_t max);

}  // namespace tavor
