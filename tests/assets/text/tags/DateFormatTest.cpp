/*
 * Checks FormatDateTime against fixed instants: first a table of patterns over one afternoon time,
 * then the twelve-hour edges at midnight and noon in the year 5.
 */
#include "assets/text/tags/DateFormat.h"

#include <gtest/gtest.h>

namespace tavor::qir {
namespace {

using namespace std::chrono;

TEST(DateFormatTest, PatternLetters) {
    // Thursday 7 March 2024, 15:04:09.
    const LocalDateTime t = local_days{year{2024} / 3 / 7} + hours{15} + minutes{4} + seconds{9};
    // Letters that are no specifier, such as Y and D, are copied as they stand; an unclosed quote
    // runs to the end of the pattern.
    const std::pair<const char*, const char*> cases[] = {
        {"yyyy/MM/dd HH:mm:ss", "2024/03/07 15:04:09"},
        {"yy-M-d H:m:s", "24-3-7 15:4:9"},
        {"y", "24"},
        {"yyyyy", "02024"},
        {"hh:mm tt", "03:04 PM"},
        {"h t", "3 P"},
        {"MMM MMMM ddd dddd", "Mar March Thu Thursday"},
        {"ss.fff F", "09.000 "},
        {"'yyyy' \"dd\" \\y %d", "yyyy dd y 7"},
        {"d. M. yyyy", "7. 3. 2024"},
        {"YYYY DD", "YYYY DD"},
        {"", ""},
        {"'unclosed", "unclosed"},
        {"\\", ""},
    };
    for (const auto& [pattern, text] : cases) EXPECT_EQ(FormatDateTime(t, pattern), text) << pattern;
}

TEST(DateFormatTest, MidnightNoonAndEarlyYears) {
    // Hour 0 reads 12 in hh but 00 in HH, and the year 5 is padded to 0005.
    const LocalDateTime midnight = local_days{year{5} / 1 / 1};
    EXPECT_EQ(FormatDateTime(midnight, "yyyy yy hh tt HH"), "0005 05 12 AM 00");
    EXPECT_EQ(FormatDateTime(midnight + hours{12}, "h tt"), "12 PM");
}

}  // namespace
}  // namespace tavor::qir
