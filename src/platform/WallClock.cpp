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
std::shared_ptr<IWallClock>& Current() {
    static std::shared_ptr<IWallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}
}  // namespace

IWallClock& WallClock() {
    std::lock_guard<std::mutex> g(g_clockLock);
    return *Current();
}

void SetWallClock(std::shared_ptr<IWallClock> clock) {
    std::lock_guard<std::mutex> g(g_clockLock);
    Current() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace tavor::platform
