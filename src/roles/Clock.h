#pragma once
// The times a component reads: the game server's clock, the engine's
// unscaled seconds since start (a game-speed change does not stretch them)
// and the device's offset from UTC.
//
// `NoClock()` is the clock of a component with no services yet: never
// synchronised, zero seconds, UTC. `RecordingClock` answers what a test
// sets.
//
// Main thread only. No call calls back.
#include <chrono>
#include <optional>

#include "proto/rules/ServerClockText.h"

namespace tavor {

class Clock {
public:
    virtual ~Clock() = default;

    // The server's time now; none before the clock was first synchronised.
    virtual std::optional<ServerTime> ServerNow() const = 0;
    // Seconds since the engine started, unscaled.
    virtual double UnscaledSeconds() const = 0;
    // The device's local time minus UTC (east is positive).
    virtual std::chrono::seconds LocalUtcOffset() const = 0;
};

// Never synchronised; zero unscaled seconds; a zero offset.
Clock& NoClock();

class RecordingClock final : public Clock {
public:
    explicit RecordingClock(std::optional<ServerTime> now = std::nullopt) : now(now) {}

    std::optional<ServerTime> ServerNow() const override { return now; }
    double UnscaledSeconds() const override { return unscaled; }
    std::chrono::seconds LocalUtcOffset() const override { return offset; }

    // Unsynchronised until the test sets it.
    std::optional<ServerTime> now;
    double unscaled = 0.0;
    std::chrono::seconds offset{0};
};

}  // namespace tavor
