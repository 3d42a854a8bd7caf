#pragma once
// What the device says about itself, in the forms the management server and
// the game login expect. Reads the process-wide platform::DeviceInfo().
//
// The locale values are none when the device has no usable locale; callers
// decide what to send then. Everything is static; main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace tavor {

class DeviceSystemInfo {
public:
    // "{language}-{country}", for example "ja-JP"; the language alone ("en")
    // for a locale without a country.
    static std::optional<std::string> LanguageCode();
    // The tag of LanguageCode from its parts: never a trailing hyphen.
    static std::string LanguageTag(const std::string& language, const std::string& country);
    static std::optional<std::string> DisplayLanguage();
    static std::optional<std::string> CountryCode();
    static std::string UniqueDeviceId();
    // Current local offset from UTC as "hh:mm:ss", with "-" west of UTC.
    static std::string UtcOffset();
    static std::string DeviceModel();
    static std::string OSVersion();
    // The platform name the management server knows this client by.
    static std::string Platform() { return "Android"; }

    static std::string FormatUtcOffset(std::int64_t offsetSeconds);
};

}  // namespace tavor
