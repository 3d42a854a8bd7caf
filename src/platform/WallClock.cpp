#include "platform/WallClock.h"

#include <ctime>
#include <mutex>

namespace tavor::platform {

std::chrono::system_clock::time_point SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

int SystemWallClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

namespace {
std::mutex g_clockLock;
std::shared_ptr<IWallClock>& CurrentWallClock() {
    static std::shared_ptr<IWallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}
}  // namespace

IWallClock& WallClock() {
    std::lock_guard<std::mutex> g(g_clockLock);
    return *CurrentWallClock();
}

void SetWallClock(std::shared_ptr<IWallClock> clock) {
    std::lock_guard<std::mutex> g(g_clockLock);
    CurrentWallClock() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

CivilTime BreakDownSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds t{std::chrono::seconds(seconds)};
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::seconds> time{t - day};
    return CivilTime{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                     static_cast<int>(time.seconds().count())};
}

CivilTime LocalCivilTime() {
    const IWallClock& clock = WallClock();
    const auto utc = std::chrono::floor<std::chrono::seconds>(clock.Now()).time_since_epoch().count();
    return BreakDownSeconds(utc + clock.LocalOffsetSeconds());
}

}  // namespace tavor::platform
