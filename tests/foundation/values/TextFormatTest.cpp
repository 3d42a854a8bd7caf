#include "foundation/values/TextFormat.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace tavor {
namespace {

TEST(TextFormatTest, FillsItemsByIndexWithFormatAndAlignment) {
    EXPECT_EQ(FormatText("ErrorCode_{0:D4}", 7), "ErrorCode_0007");
    EXPECT_EQ(FormatText("{0:D4}", 12345), "12345");
    EXPECT_EQ(FormatText("{0:D4}", -7), "-0007");
    EXPECT_EQ(FormatText("{0:d}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatText("{1}-{0}-{1}", 1, std::string("b")), "b-1-b");
    EXPECT_EQ(FormatText("{0:X4}|{0:x}", 255), "00FF|ff");
    EXPECT_EQ(FormatText("{0:N0}|{1:N}", 1234567, -1234.5), "1,234,567|-1,234.50");
    EXPECT_EQ(FormatText("{0:F1}|{1}", 2.26, 0.5), "2.3|0.5");
    EXPECT_EQ(FormatText("[{0,4}][{0,-4}][{1,3}]", 7, "abcd"), "[   7][7   ][abcd]");
    EXPECT_EQ(FormatText("{ 0 , 3 :D2}", 5), " 05");
    EXPECT_EQ(FormatText("{0}/{1}", true, 'x'), "True/x");
    EXPECT_EQ(FormatText("{0:ignored}", "text"), "text");
}

// "0" shows a digit always, "#" only when significant, "," groups thousands
// and "." starts the decimal places; both kinds of numbers take patterns.
TEST(TextFormatTest, DigitPatterns) {
    struct Case {
        const char* format;
        FormatArg arg;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:00}", 5, "05"},
        {"{0:00}", -5, "-05"},
        {"{0:00}", 123, "123"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", 0, "0"},
        {"{0:#,0}", -1000, "-1,000"},
        {"{0:#}", 0, ""},
        {"{0:#0#}", 7, "07"},
        {"{0:0.0#}", 2, "2.0"},
        {"{0:0.0#}", 1.5, "1.5"},
        {"{0:0.0#}", 1.256, "1.26"},
        {"{0:#,##0}", -1234.6, "-1,235"},
        {"{0:0.00}", -0.001, "0.00"},  // no sign on a rounded zero
        {"{0:.00}", 0.5, ".50"},
        {"{0:00}", std::uint64_t{9}, "09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatTextArgs(c.format, std::span<const FormatArg>(&c.arg, 1)), c.expected);
    }
    EXPECT_EQ(FormatText("{0:00}:{1:00}", 61, 7), "61:07");
    EXPECT_EQ(FormatText("{0:N0} pts", 1234567), "1,234,567 pts");
}

TEST(TextFormatTest, GroupDigitsJoinsGroupsOfThree) {
    EXPECT_EQ(GroupDigits(1234567), "1,234,567");
    EXPECT_EQ(GroupDigits(-1000, "."), "-1.000");
    EXPECT_EQ(GroupDigits(999), "999");
    EXPECT_EQ(GroupDigits(0), "0");
    EXPECT_EQ(GroupDigits(1000000, " "), "1 000 000");
    EXPECT_EQ(GroupDigits(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(TextFormatTest, DoubledBracesAreLiterals) {
    EXPECT_EQ(FormatText("{{{0}}} {{}}", 3), "{3} {}");
    EXPECT_EQ(FormatText("no items"), "no items");
}

// Downloaded texts are used as formats: every malformed one comes back as it
// stands, and TryFormatText says so.
TEST(TextFormatTest, BadFormatsGiveTheRawTextAndNeverThrow) {
    const char* bad[] = {
        "Stage {1} locked",  // index beyond the arguments
        "Stage {0",          // unclosed item
        "Stage 0}",          // lone closing brace
        "{}",                // no index
        "{x}",               // not a number
        "{0:Q}",             // unknown format letter
        "{0:D4x}",           // trailing junk in the format
        "{0:D99999}",        // precision beyond the limit
        "{0,100000}",        // alignment beyond the limit
        "{0,}",              // missing alignment
        "{99999999999999999999}",  // index overflow
        "{0:D{1}}",          // nested item
        "Limit {-1}",        // negative index
        "Limit {0,abc}",     // alignment not a number
        "{0:0,}",            // "," without a digit place after it
        "{0:,0}",            // "," without a digit place before it
        "{0:0.0.0}",         // two decimal points
        "{0:0a}",            // junk in a digit pattern
        "{0:.}",             // no digit place
    };
    for (const char* format : bad) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(TryFormatText(format, std::span<const FormatArg>()).has_value());
        std::string out;
        EXPECT_NO_THROW(out = FormatText(format, 5));
        EXPECT_EQ(out, format);
    }
    EXPECT_EQ(FormatText("{0:D}", 1.5), "{0:D}");  // integer format on a fraction
}

TEST(TextFormatTest, LimitsAreInclusive) {
    const std::string padded = FormatText("{0:D1000}", 1);
    EXPECT_EQ(padded.size(), 1000u);
    EXPECT_EQ(padded.back(), '1');
    EXPECT_EQ(FormatText("{0,1000}", "").size(), 1000u);
}

}  // namespace
}  // namespace tavor
