/*
 * Answers questions about the device by asking a fresh `platform::DeviceInfo` on each call, so
 * nothing is cached here. The three locale queries return nullopt when the platform reports no
 * locale.
 */
#include "foundation/DeviceSystemInfo.h"

#include <cstdio>
#include <cstdlib>

#include "platform/DeviceInfo.h"

namespace tavor {

// Joins the two locale parts with a hyphen: language "en" and country "US" give "en-US".
std::optional<std::string> DeviceSystemInfo::LanguageCode() {
    auto locale = platform::DeviceInfo().Locale();
    if (!locale) return std::nullopt;
    return locale->language + "-" + locale->country;
}

std::optional<std::string> DeviceSystemInfo::DisplayLanguage() {
    auto locale = platform::DeviceInfo().Locale();
    if (!locale) return std::nullopt;
    return locale->displayLanguage;
}

std::optional<std::string> DeviceSystemInfo::CountryCode() {
    auto locale = platform::DeviceInfo().Locale();
    if (!locale) return std::nullopt;
    return locale->country;
}

std::string DeviceSystemInfo::UniqueDeviceId() { return platform::DeviceInfo().UniqueDeviceId(); }

std::string DeviceSystemInfo::UtcOffset() { return FormatUtcOffset(platform::DeviceInfo().LocalOffsetSeconds()); }

std::string DeviceSystemInfo::DeviceModel() { return platform::DeviceInfo().DeviceModel(); }

std::string DeviceSystemInfo::OSVersion() { return platform::DeviceInfo().OperatingSystem(); }

// Formats as hours:minutes:seconds, with a sign only for negative offsets: 19800 gives "05:30:00"
// and -12600 gives "-03:30:00".
std::string DeviceSystemInfo::FormatUtcOffset(int offsetSeconds) {
    long long total = offsetSeconds;  // widened so that negating INT_MIN is defined
    // The sign is taken off first, because `%` on a negative total would give negative minutes and
    // seconds.
    bool west = total < 0;
    if (west) total = -total;
    long long hours = total / 3600;
    int minutes = static_cast<int>(total / 60 % 60);
    int seconds = static_cast<int>(total % 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02lld:%02d:%02d", west ? "-" : "", hours, minutes, seconds);
    return buf;
}

}  // namespace tavor
