/*
 * Checks how whole and decimal numbers are written per language, in a plain and a currency form,
 * and the grouping routine beneath them. Two tables run a row at a time through both forms; the
 * remaining tests call ConvertNumber directly or try unknown and empty language codes. The source
 * of the platform's language and the log are shared by the process, so the fixture clears the log
 * on both sides of a test and removes the source afterwards.
 */
#include "assets/text/NumberExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Debug.h"

namespace tavor {
namespace {

class NumberExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::Clear(); }
    void TearDown() override {
        NumberExtensions::SetPlatformLanguageSource(nullptr);
        engine::Debug::Clear();
    }
    // Counts the entries with exactly this text, so tests can tell a handled language from one
    // that merely came out as plain digits.
    static int UnsupportedLogs() {
        int n = 0;
        for (const auto& e : engine::Debug::Entries()) n += e.text == "Not supported language code";
        return n;
    }
};

struct IntCase {
    const char* name;
    int number;
    const char* code;
    const char* plain;     // ToLocalizedString
    const char* currency;  // ToLocalizedCurrencyString
    // Makes GoogleTest print the row's name in place of its raw contents.
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }
};

class LocalizedInteger : public NumberExtensionsTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(LocalizedInteger, GroupsPerLanguage) {
    const IntCase& c = GetParam();
    EXPECT_EQ(NumberExtensions::ToLocalizedString(c.number, c.code), c.plain);
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(c.number, c.code), c.currency);
    // Plain digits are also the result for an unknown code, so this shows that the row's code was
    // recognised.
    EXPECT_EQ(UnsupportedLogs(), 0);
}

// The two forms can differ within a language: German separates with spaces in the plain form and
// dots in the currency form, and Japanese groups only in the latter. Grouping also depends on a
// threshold per language, so 1234 is split in French while 9999 stays whole in Spanish. INT_MIN
// has no positive counterpart in an int, so its digits cannot be reached by simply changing the
// sign.
INSTANTIATE_TEST_SUITE_P(
    Tables, LocalizedInteger,
    ::testing::Values(IntCase{"FrMillion", 1234567, "fr-FR", "1 234 567", "1 234 567"},
                      IntCase{"DeMillion", 1234567, "de-DE", "1 234 567", "1.234.567"},
                      IntCase{"ItMillion", 1234567, "it-IT", "1.234.567", "1.234.567"},
                      IntCase{"JaMillion", 1234567, "ja-JP", "1234567", "1,234,567"},
                      IntCase{"EnMillion", 1234567, "en-US", "1,234,567", "1,234,567"},
                      IntCase{"EsBelowThreshold", 9999, "es-ES", "9999", "9999"},
                      IntCase{"EsAtThreshold", 12345, "es-ES", "12 345", "12 345"},
                      IntCase{"FrSmall", 123, "fr-FR", "123", "123"},
                      IntCase{"FrThousand", 1234, "fr-FR", "1 234", "1 234"},
                      IntCase{"FrNegative", -5000, "fr-FR", "-5000", "-5000"},
                      IntCase{"PtThousand", 1234, "pt-PT", "1.234", "1.234"},
                      IntCase{"ZhTw", 12345678, "zh-TW", "12345678", "12345678"},
                      IntCase{"JaCurrencyBelow", 9999, "ja-JP", "9999", "9999"},
                      // The comma pattern groups negatives too; its
                      // currency form writes zero as the empty text, which
                      // the other languages write as "0".
                      IntCase{"EnNegative", -5000, "en-US", "-5,000", "-5,000"},
                      IntCase{"KoZero", 0, "ko-KR", "0", ""},
                      IntCase{"EnZero", 0, "en-US", "0", ""},
                      IntCase{"JaZero", 0, "ja-JP", "0", "0"},
                      IntCase{"FrZero", 0, "fr-FR", "0", "0"},
                      IntCase{"EnOne", 1, "en-US", "1", "1"},
                      IntCase{"EnMinimum", INT_MIN, "en-US", "-2,147,483,648", "-2,147,483,648"}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

struct DecimalCase {
    const char* name;
    // A double, so a value that began as a float arrives with its error: 0.1f is about
    // 0.1000000015 and must still be written "0.1".
    double number;
    const char* code;
    const char* plain;
    const char* currency;
    friend void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }
};

class LocalizedDecimal : public NumberExtensionsTest, public ::testing::WithParamInterface<DecimalCase> {};

TEST_P(LocalizedDecimal, WritesMarkAndFraction) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(NumberExtensions::ToLocalizedString(c.number, c.code), c.plain);
    // The flag does not change the public form.
    EXPECT_EQ(NumberExtensions::ToLocalizedString(c.number, c.code, false), c.plain);
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(c.number, c.code), c.currency);
    EXPECT_EQ(UnsupportedLogs(), 0);
}

// Fractions are rounded to two digits before the threshold is looked at: 9999.999 becomes 10000
// and is then grouped as "10,000", though the value given was below it. A fraction that rounds to
// nothing takes its mark along, and a result of zero loses its minus sign, so -0.001 gives "0".
INSTANTIATE_TEST_SUITE_P(
    Tables, LocalizedDecimal,
    ::testing::Values(DecimalCase{"DeHalf", 2.5, "de-DE", "2,5", "2,5"},
                      DecimalCase{"EnHalf", 2.5, "en-US", "2.5", "2.5"},
                      DecimalCase{"EnWhole", 3.0, "en-US", "3", "3"},
                      DecimalCase{"EnGrouped", 12345.25, "en-US", "12,345.25", "12,345.25"},
                      DecimalCase{"EsGrouped", 12345.5, "es-ES", "12 345,5", "12 345,5"},
                      DecimalCase{"ItGrouped", 12345.75, "it-IT", "12.345,75", "12.345,75"},
                      DecimalCase{"PtFromZero", 1234.5, "pt-PT", "1.234,5", "1.234,5"},
                      DecimalCase{"FrDotMark", 1234.5, "fr-FR", "1 234.5", "1 234.5"},
                      DecimalCase{"JaCurrencyGroups", 12345.5, "ja-JP", "12345.5", "12,345.5"},
                      DecimalCase{"FloatInput", static_cast<double>(0.1f), "en-US", "0.1", "0.1"},
                      // Negative values keep sign and fraction; below the
                      // threshold they stay ungrouped.
                      DecimalCase{"NegativeHalf", -2.5, "en-US", "-2.5", "-2.5"},
                      DecimalCase{"NegativeBelowOne", -0.5, "fr-FR", "-0.5", "-0.5"},
                      DecimalCase{"NegativeLarge", -12345.5, "en-US", "-12345.5", "-12345.5"},
                      // A fraction that rounds away leaves the whole number,
                      // carried when it rounds up.
                      DecimalCase{"TinyFraction", 2.001, "en-US", "2", "2"},
                      DecimalCase{"CarriedFraction", 2.999, "de-DE", "3", "3"},
                      DecimalCase{"CarryReachesThreshold", 9999.999, "en-US", "10,000", "10,000"},
                      DecimalCase{"NegativeRoundsToZero", -0.001, "en-US", "0", "0"},
                      // Only the integer currency form writes zero as nothing.
                      DecimalCase{"EnZero", 0.0, "en-US", "0", "0"}),
    [](const ::testing::TestParamInfo<DecimalCase>& info) { return std::string(info.param.name); });

// The last number is the threshold below which digits stay together: 1000 with a threshold of 1001
// is left whole, while -1234567 lies above -2000000 and is split.
TEST_F(NumberExtensionsTest, ConvertNumberGroupsDigitsOnlyWithAnySeparator) {
    // A negative number above the threshold: the sign is not a digit.
    EXPECT_EQ(NumberExtensions::ConvertNumber(-1234567, " ", -2000000), "-1 234 567");
    // Six digits make the sign matter: counted as a digit, it would bring a separator right after
    // itself, as in "-.123.456".
    EXPECT_EQ(NumberExtensions::ConvertNumber(-123456, ".", INT_MIN), "-123.456");
    // Digits are grouped from the right, and a separator longer than one character is put in
    // whole.
    EXPECT_EQ(NumberExtensions::ConvertNumber(1234567, "<>", 0), "1<>234<>567");
    EXPECT_EQ(NumberExtensions::ConvertNumber(123456, "", 0), "123456");
    EXPECT_EQ(NumberExtensions::ConvertNumber(999, ",", 0), "999");
    EXPECT_EQ(NumberExtensions::ConvertNumber(1000, ",", 1001), "1000");
    // In the decimal form the first string separates the groups and the second is the decimal
    // mark.
    EXPECT_EQ(NumberExtensions::ConvertNumber(-98765.5, "''", ",", -100000, true), "-98''765,5");
}

// The last argument decides whether trailing zeros are dropped. With false, 2.5 becomes "2.50" and
// 2.001 becomes "2.00", but 4.0 has no fraction to begin with and is written "4".
TEST_F(NumberExtensionsTest, FixedFractionKeepsTwoDigits) {
    EXPECT_EQ(NumberExtensions::ConvertNumber(2.5, ",", ".", 0, false), "2.50");
    EXPECT_EQ(NumberExtensions::ConvertNumber(2.001, ",", ".", 0, false), "2.00");
    EXPECT_EQ(NumberExtensions::ConvertNumber(4.0, ",", ".", 0, false), "4");
    // With true the same kind of value loses its trailing zero: "1,234.5", not "1,234.50".
    EXPECT_EQ(NumberExtensions::ConvertNumber(1234.5, ",", ".", 0, true), "1,234.5");
}

TEST_F(NumberExtensionsTest, NonFiniteValuesHaveNames) {
    // These have no digits to group, so they are given by name whatever the separators.
    EXPECT_EQ(NumberExtensions::ConvertNumber(std::nan(""), ",", ".", 0, true), "NaN");
    EXPECT_EQ(NumberExtensions::ConvertNumber(std::numeric_limits<double>::infinity(), ",", ".", 0, true),
              "Infinity");
    EXPECT_EQ(NumberExtensions::ConvertNumber(-std::numeric_limits<double>::infinity(), ",", ".", 0, true),
              "-Infinity");
    // The largest double still writes all its digits.
    EXPECT_EQ(NumberExtensions::ConvertNumber(1e300, "", ".", 0, true).size(), 301u);
}

// An unknown code is no failure: the number is written ungrouped with a point as its mark. A
// language without its region, such as "fr", is unknown too.
TEST_F(NumberExtensionsTest, UnsupportedCodeLogsAndWritesPlainDigits) {
    EXPECT_EQ(NumberExtensions::ToLocalizedString(1234567, "xx-XX"), "1234567");
    EXPECT_EQ(NumberExtensions::ToLocalizedString(12345.5, "fr"), "12345.5");
    // Codes are matched as spelled.
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(1234567, "EN-us"), "1234567");
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(2.5, "de"), "2.5");
    // One entry for each of the four calls, so the message is repeated and not held back after the
    // first.
    EXPECT_EQ(UnsupportedLogs(), 4);
}

TEST_F(NumberExtensionsTest, EmptyCodeUsesThePlatformLanguage) {
    // No source is set yet, so the empty code stays empty and counts as unsupported.
    EXPECT_EQ(NumberExtensions::ToLocalizedString(1234567), "1234567");
    EXPECT_EQ(UnsupportedLogs(), 1);

    std::string platform = "it-IT";
    // Holds the variable by reference and is asked again on later calls, so assigning "en-US"
    // below takes effect without setting a new source.
    NumberExtensions::SetPlatformLanguageSource([&] { return platform; });
    EXPECT_EQ(NumberExtensions::ToLocalizedString(1234567), "1.234.567");
    EXPECT_EQ(NumberExtensions::ToLocalizedString(2.5, ""), "2,5");
    platform = "en-US";
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(1234567), "1,234,567");
    // The platform's language follows the same rules as a given code, including the empty text for
    // zero in the English currency form.
    EXPECT_EQ(NumberExtensions::ToLocalizedCurrencyString(0), "");
    // A code given wins over the platform's.
    EXPECT_EQ(NumberExtensions::ToLocalizedString(1234567, "ja-JP"), "1234567");
    // Still the one entry from before the source was set; the calls since then found a supported
    // language.
    EXPECT_EQ(UnsupportedLogs(), 1);
}

}  // namespace
}  // namespace tavor
