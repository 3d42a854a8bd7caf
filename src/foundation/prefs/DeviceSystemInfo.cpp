#include "foundation/prefs/DeviceSystemInfo.h"

#include <cstdio>
#include <cstdlib>

#include "platform/device/DeviceInfo.h"

namespace tavor {

std::optional<std::string> DeviceSystemInfo::LanguageCode() {
    auto locale = platform::DeviceInfo().Locale();
    if (!locale) return std::nullopt;
    return LanguageTag(locale->language, locale->country);
}

std::string DeviceSystemInfo::LanguageTag(const std::string& language, const std::string& country) {
    return country.empty() ? language : language + "-" + country;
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

std::string DeviceSystemInfo::FormatUtcOffset(std::int64_t offsetSeconds) {
    // The magnitude in unsigned arithmetic: the most negative value has no
    // positive counterpart.
    const bool west = offsetSeconds < 0;
    const std::uint64_t magnitude =
        west ? std::uint64_t{0} - static_cast<std::uint64_t>(offsetSeconds) : static_cast<std::uint64_t>(offsetSeconds);
    char text[40];
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", west ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 3600), static_cast<unsigned long long>(magnitude / 60 % 60),
                  static_cast<unsigned long long>(magnitude % 60));
    return text;
}

}  // namespace tavor
