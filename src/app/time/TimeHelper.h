#pragma once
// Time helpers of the client: protocol timestamps (milliseconds since
// 1970-01-01 00:00 UTC) to and from server times, and time spans as the
// player reads them.
//
// Threading: main thread only (the localised texts come from the text lookup).
#include <cstdint>
#include <string>
#include <string_view>

#include "proto/rules/ServerClockText.h"

namespace tavor {

// The forms of a localised time span.
enum class TimeSpanFormat : std::int32_t { Default = 0, ddhhmmss = 1, hhmmss = 2, hhmm = 3, mmss = 4 };

class TimeHelper {
public:
    static constexpr std::int64_t MillisecondsPerSecond = 1000;
    static constexpr ServerTime EpochTime{};

    // EpochTime plus that many milliseconds (saturating at the ends of the
    // range a server time can hold).
    static ServerTime ConverToDateTime(std::int64_t milliseconds);
    // Milliseconds since EpochTime, truncated toward zero.
    static std::int64_t ConvertToTimeStamp(ServerTime time);

    // The text of `key` in message file `msFileType`, filled with the span's
    // fields as `format` asks ("D2": two digits with a leading zero):
    //   ddhhmmss: {0} days, {1} hours of the day, {2} minutes, {3} seconds
    //   hhmmss:   {0} total hours (at least two digits), {1} minutes, {2} seconds
    //   hhmm:     {0} total hours (at least two digits), {1} minutes
    //   mmss:     {0} minutes of the hour, {1} seconds (hours and days not shown)
    // Default (or any other value) looks nothing up and answers StandardText.
    // A negative span counts as zero.
    static std::string ToLocalizedString(Ticks span, int msFileType, std::string_view key, TimeSpanFormat format);

    // "[-][d.]hh:mm:ss[.fffffff]".
    static std::string StandardText(Ticks span);

    // "yyyy-MM-ddTHH:mm:ssZ" (whole seconds, rounded down); ParseClockText
    // reads it back.
    static std::string UtcDateText(ServerTime time);
};

}  // namespace tavor
