#pragma once
// Values the development server's handlers share.
#include <cstdint>

namespace tavor::test {

inline constexpr std::int64_t kMinuteMs = 60'000;
inline constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;

// A versus player's attack and skill gauges fill up to this.
inline constexpr std::int32_t kGaugeMax = 100;
// The MMR of a player who has no versus record yet.
inline constexpr std::int32_t kStartMmr = 1000;

}  // namespace tavor::test
