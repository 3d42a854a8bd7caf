/*
 * Counts whole years between two dates passed in, so the result depends on the arguments alone;
 * LocalToday supplies the usual second one.
 */
#include "sdk/halvern/AccountAge.h"

#include <chrono>

#include "platform/WallClock.h"

namespace tavor {

CivilDate AccountAge::LocalToday() {
    const platform::CivilTime now = platform::LocalCivilTime();
    return CivilDate{now.year, static_cast<std::int32_t>(now.month), static_cast<std::int32_t>(now.day)};
}

std::optional<std::int32_t> AccountAge::YearsOld(const CivilDate& birth, const CivilDate& today) {
    // Checked before the casts to unsigned, where a negative part would wrap; born.ok() then
    // rejects dates such as 30 February.
    if (birth.year <= 0 || birth.month < 1 || birth.month > 12 || birth.day < 1 || birth.day > 31) return std::nullopt;
    const std::chrono::year_month_day born{std::chrono::year(birth.year),
                                           std::chrono::month(static_cast<unsigned>(birth.month)),
                                           std::chrono::day(static_cast<unsigned>(birth.day))};
    if (!born.ok()) return std::nullopt;
    // Born 15 June 2010, asked on 14 June 2026: 614 < 615, so 16 drops to 15.
    const auto monthDay = [](const CivilDate& d) { return d.month * 100 + d.day; };
    std::int32_t years = today.year - birth.year;
    if (monthDay(today) < monthDay(birth)) --years;
    if (years < 0) return std::nullopt;
    return years;
}

}  // namespace tavor
