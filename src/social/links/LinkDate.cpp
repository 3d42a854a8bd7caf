/*
 * Shifts the wall clock by the device's UTC offset and then formats it as UTC, so gmtime_r gives
 * local fields without the C library's time zone.
 */
#include "social/links/LinkDate.h"

#include <chrono>
#include <ctime>

#include "platform/WallClock.h"

namespace tavor::social {

std::string LocalDateText() {
    const platform::IWallClock& clock = platform::WallClock();
    const std::time_t local =
        std::chrono::system_clock::to_time_t(clock.Now()) + static_cast<std::time_t>(clock.LocalOffsetSeconds());
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &parts);
    return text;
}

}  // namespace tavor::social
