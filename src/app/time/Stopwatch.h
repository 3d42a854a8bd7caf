#pragma once
// Named timers for measuring how long work takes: `Start(tag)` (re)starts
// the tag's timer, `Stop(tag)` stops it and answers the whole milliseconds it
// ran; -1 for a tag never started. A stopped timer answers the same again.
//
// The timers run on a monotonic clock (steady, unless a test sets another);
// the wall clock never moves them.
//
// Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavor {

class Stopwatch {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A constant with no effect.
    static constexpr int CPU_TICK_THRESHOLD = 1;

    static void Start(std::string_view tag);
    static std::int64_t Stop(std::string_view tag);

    // Unset: the steady clock. Forgets every tag.
    static void SetClock(Clock clock);
};

}  // namespace tavor
