#pragma once
// Ages of a platform account's holder, counted from the full birth date
// against the device's local date: a birthday is reached when today's
// (month, day) is not before the birth (month, day), so leap days and
// 1 January are handled by the calendar, not by day-of-year numbers.
//
// Threading: none (pure functions; LocalToday reads the injected wall clock).
#include <cstdint>
#include <optional>

namespace tavor {

struct CivilDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

class AccountAge {
public:
    // Today's date in the device's local time, from platform::WallClock().
    static CivilDate LocalToday();

    // Whole years from the birth date to `today`; none when the birth date is
    // not a real date (any part 0, month past 12, day past its month) or lies
    // after today.
    static std::optional<std::int32_t> YearsOld(const CivilDate& birth, const CivilDate& today);
};

}  // namespace tavor
