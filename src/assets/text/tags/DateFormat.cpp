/*
 * Writes a date and time by walking a pattern from left to right. Quoted text, backslash escapes
 * and percent signs are handled first; anything else is taken as a run of one repeated character,
 * whose length picks the digit width or the form of the name. Each branch must move the index past
 * what it used, or the loop would not end.
 */
#include "assets/text/tags/DateFormat.h"

#include <cstdint>
#include <cstdlib>

namespace tavor::qir {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because c_encoding, which indexes this table, numbers it 0.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// `value` in decimal with at least `width` digits.
void Digits(std::string& out, std::int64_t value, std::size_t width) {
    // The sign does not count towards the width: -5 at width 2 gives "-05".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Letters of one run ("yyyy"), from `at`.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
    std::size_t n = 1;
    while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
    return n;
}

}  // namespace

std::string FormatDateTime(LocalDateTime time, std::string_view pattern) {
    using namespace std::chrono;
    // floor rounds towards the earlier day, so the clock part stays non-negative before 1970 too:
    // one second before the epoch is 23:59:59 of the previous day.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto year = static_cast<std::int64_t>(static_cast<int>(date.year()));
    const auto month = static_cast<unsigned>(date.month());
    const auto hour = static_cast<std::int64_t>(clock.hours().count());
    const std::size_t dayOfWeek = std::chrono::weekday{day}.c_encoding();

    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const auto end = pattern.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal; the index then lands
            // past the end and the loop stops.
            const auto stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape and writes nothing.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (c == '%') {
            ++i;
            continue;
        }
        const std::size_t n = RunLength(pattern, i);
        switch (c) {
            case 'y':
                // For the year 2005, "y" gives "5", "yy" gives "05" and "yyyyy" gives "02005".
                if (n <= 2) {
                    Digits(out, std::abs(year) % 100, n);
                } else {
                    Digits(out, year, n);
                }
                break;
            case 'M':
                if (n <= 2) {
                    Digits(out, month, n);
                } else {
                    const std::string name = kMonths[month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (n <= 2) {
                    Digits(out, static_cast<unsigned>(date.day()), n);
                } else {
                    const std::string name = kDays[dayOfWeek];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H': Digits(out, hour, n > 2 ? 2 : n); break;
            // Hours 0 and 12 both give 12, and 13 gives 1. Runs longer than two still give two
            // digits.
            case 'h': Digits(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n); break;
            case 'm': Digits(out, clock.minutes().count(), n > 2 ? 2 : n); break;
            case 's': Digits(out, clock.seconds().count(), n > 2 ? 2 : n); break;
            // Whole seconds: every fraction digit is 0, and F leaves zeros out.
            case 'f': out.append(n, '0'); break;
            case 'F': break;
            case 't': out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM"); break;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

}  // namespace tavor::qir
