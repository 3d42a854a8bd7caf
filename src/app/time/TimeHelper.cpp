/*
 * Converts between protocol milliseconds and server times, and turns times and spans into text.
 * Spans are cut to whole seconds and split into fields by division and remainder. StandardText
 * builds its fixed form directly, while ToLocalizedString hands the fields to a text pattern from
 * the lookup and falls back to StandardText when no localised form is chosen.
 */
#include "app/time/TimeHelper.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "app/Error.h"
#include "foundation/values/TextFormat.h"
#include "platform/WallClock.h"

namespace tavor {

namespace {

std::string TwoDigits(std::int64_t value) {
    char buf[32];
    // The width is a minimum: 5 gives "05", while 125 total hours stay "125".
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(value));
    return buf;
}

std::string LookUp(int msFileType, std::string_view key) {
    ITextLookup* lookup = Error::TextLookup();
    // With no lookup installed the key itself serves as the pattern, so the caller still gets
    // text.
    return lookup != nullptr ? lookup->GetText(msFileType, key) : std::string(key);
}

}  // namespace

ServerTime TimeHelper::ConverToDateTime(std::int64_t milliseconds) { return ServerTimeFromEpochMilliseconds(milliseconds); }

std::int64_t TimeHelper::ConvertToTimeStamp(ServerTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time - EpochTime).count();
}

std::string TimeHelper::UtcDateText(ServerTime time) {
    // floor, unlike duration_cast, also goes down before 1970: one millisecond before the epoch
    // becomes second -1, shown as 1969-12-31T23:59:59Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    const platform::CivilTime t = platform::BreakDownSeconds(seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string TimeHelper::StandardText(Ticks span) {
    const bool negative = span.count() < 0;
    // The most negative count has no positive counterpart; one tick off is not visible.
    const std::int64_t ticks =
        negative ? (span.count() == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                              : -span.count())
                 : span.count();
    constexpr std::int64_t perSecond = Ticks::period::den;
    const std::int64_t totalSeconds = ticks / perSecond;
    const std::int64_t fraction = ticks % perSecond;
    const std::int64_t days = totalSeconds / 86400;
    char buf[96];
    // n is the length written so far; each later piece starts there and overwrites the previous
    // terminator.
    int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%lld.", static_cast<long long>(days));
    // For 90061 seconds, days is 1 and the remainders are 1 hour, 1 minute and 1 second, giving
    // "1.01:01:01".
    n += std::snprintf(buf + n, sizeof buf - n, "%02lld:%02lld:%02lld", static_cast<long long>(totalSeconds / 3600 % 24),
                       static_cast<long long>(totalSeconds / 60 % 60), static_cast<long long>(totalSeconds % 60));
    // The zero padding keeps the place value: 5 ticks print as ".0000005", not ".5".
    if (fraction != 0) std::snprintf(buf + n, sizeof buf - n, ".%07lld", static_cast<long long>(fraction));
    return buf;
}

std::string TimeHelper::ToLocalizedString(Ticks span, int msFileType, std::string_view key, TimeSpanFormat format) {
    // Clamped before anything is derived, so the StandardText call at the end never prints a minus
    // sign from here.
    if (span.count() < 0) span = Ticks(0);
    const std::int64_t totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    const std::int64_t days = totalSeconds / 86400;
    const std::int64_t hours = totalSeconds / 3600 % 24;
    // Not wrapped at 24, because the forms without a days field carry the days in their hours:
    // 90061 seconds are 25 total hours.
    const std::int64_t totalHours = totalSeconds / 3600;
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;
    switch (format) {
        case TimeSpanFormat::ddhhmmss:
            return FormatText(LookUp(msFileType, key), std::to_string(days), TwoDigits(hours), TwoDigits(minutes),
                              TwoDigits(seconds));
        case TimeSpanFormat::hhmmss:
            return FormatText(LookUp(msFileType, key), TwoDigits(totalHours), TwoDigits(minutes), TwoDigits(seconds));
        case TimeSpanFormat::hhmm:
            return FormatText(LookUp(msFileType, key), TwoDigits(totalHours), TwoDigits(minutes));
        case TimeSpanFormat::mmss:
            return FormatText(LookUp(msFileType, key), TwoDigits(minutes), TwoDigits(seconds));
        case TimeSpanFormat::Default:
            break;
    }
    // Takes the span and not totalSeconds, so a fraction of a second still shows.
    return StandardText(span);
}

}  // namespace tavor
