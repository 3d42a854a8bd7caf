/*
 * Keeps one process-wide table of tagged timers, which Start resets, Stop freezes and reads, and
 * SetClock empties.
 */
#include "app/time/Stopwatch.h"

#include <map>

namespace tavor {

namespace {

struct Timer {
    std::chrono::steady_clock::time_point startedAt;
    std::chrono::steady_clock::duration elapsed{};
    bool running = false;
};

struct Timers {
    Stopwatch::Clock clock;
    std::map<std::string, Timer, std::less<>> sw;

    std::chrono::steady_clock::time_point Now() const {
        return clock ? clock() : std::chrono::steady_clock::now();
    }
};

Timers& State() {
    static Timers timers;
    return timers;
}

}  // namespace

void Stopwatch::Start(std::string_view tag) {
    Timers& t = State();
    Timer& timer = t.sw[std::string(tag)];
    timer.elapsed = {};
    timer.running = true;
    // Read last, so the time spent adding the tag to the map is not measured.
    timer.startedAt = t.Now();
}

std::int64_t Stopwatch::Stop(std::string_view tag) {
    Timers& t = State();
    auto it = t.sw.find(tag);
    if (it == t.sw.end()) return -1;
    Timer& timer = it->second;
    if (timer.running) {
        timer.elapsed += t.Now() - timer.startedAt;
        timer.running = false;
    }
    // The cast cuts off and does not round: 1999 microseconds answer 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(timer.elapsed).count();
}

void Stopwatch::SetClock(Clock clock) {
    State().clock = std::move(clock);
    // A start point read from the old clock cannot be subtracted from a reading of the new one.
    State().sw.clear();
}

}  // namespace tavor
