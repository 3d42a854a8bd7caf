#pragma once
// The wall clock and the device's local time-zone offset, injected wherever
// local or UTC time is read. Nothing else in the client reads the system clock.
//
// Threading: `Now()` may be called from any thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace tavor::platform {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    // Current UTC time.
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // Offset of the device's local time from UTC, in seconds.
    virtual int LocalOffsetSeconds() const = 0;
};

// The machine's own clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    std::chrono::system_clock::time_point Now() const override;
    int LocalOffsetSeconds() const override;
};

// A clock that only moves when told; for tests and deterministic hosts.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(std::chrono::system_clock::time_point start = {}, int offsetSeconds = 0)
        : _ticks(start.time_since_epoch().count()), _offset(offsetSeconds) {}
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(_ticks.load()));
    }
    int LocalOffsetSeconds() const override { return _offset.load(); }
    void Set(std::chrono::system_clock::time_point t) { _ticks = t.time_since_epoch().count(); }
    void Advance(std::chrono::system_clock::duration d) { _ticks += d.count(); }
    void SetOffsetSeconds(int s) { _offset = s; }

private:
    std::atomic<std::chrono::system_clock::rep> _ticks;
    std::atomic<int> _offset;
};

// The process-wide wall clock: the system clock unless a host or test installs another.
IWallClock& WallClock();
void SetWallClock(std::shared_ptr<IWallClock> clock);

// A moment as calendar fields (proleptic Gregorian).
struct CivilTime {
    int year = 1970;
    unsigned month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};
// Seconds since 1970-01-01 00:00 as they stand: pass local seconds for a
// local time.
CivilTime BreakDownSeconds(std::int64_t seconds);
// The wall clock's current moment in the device's local time.
CivilTime LocalCivilTime();

}  // namespace tavor::platform
