#pragma once
// Numbers written for display with the digit grouping and decimal mark of a
// language code ("fr-FR" 1234567 -> "1 234 567", "de-DE" 2.5 -> "2,5").
//
// Each public form has its own table from language code (exact spelling) to
// a grouping separator, a decimal mark and a threshold below which the
// digits stand alone; negative numbers lie below every threshold of the
// tables and are written ungrouped, except in the comma forms of "en-US" and
// "ko-KR", which group every number. A code outside a table logs "Not
// supported language code" (engine log, warning) and gives plain digits with
// "." as the decimal mark.
//
// An empty language code means the language of the platform account SDK,
// read from the installed source (SetPlatformLanguageSource); with no source
// it is empty and counts as unsupported.
//
// Decimal forms write at most two decimals (the value rounded to the nearest
// hundredth, an exact tie to the even digit), drop trailing zeros when `isDynamicDecimalPoint`, and keep the sign of a
// negative value ("-2.5", "-0.5"); a value that rounds to a whole number is
// written as that whole number. NaN and infinities read "NaN", "Infinity"
// and "-Infinity".
//
// Threading: main thread only (the language source and the log).
#include <functional>
#include <string>
#include <string_view>

namespace tavor {

class NumberExtensions {
public:
    static constexpr std::string_view WHITE_SPACE = " ";
    static constexpr std::string_view COMMA = ",";
    static constexpr std::string_view DOT = ".";
    static constexpr int DIGITS_BETWEEN_SEPARATORS = 3;

    static std::string ToLocalizedString(int number, std::string_view languageCode = {});
    // The fraction is always written dynamically; `isDynamicDecimalPoint` is
    // kept for callers and changes nothing.
    static std::string ToLocalizedString(double number, std::string_view languageCode = {},
                                         bool isDynamicDecimalPoint = true);
    // Zero is the empty text for "en-US" and "ko-KR" (their currency pattern
    // has no required digit) and "0" for the other languages.
    static std::string ToLocalizedCurrencyString(int number, std::string_view languageCode = {});
    static std::string ToLocalizedCurrencyString(double number, std::string_view languageCode = {});

    // The number in decimal; from `separateThreshold` up its digits in
    // groups of three joined by `digitSeparator` (used as it stands, of any
    // length; empty: no grouping). The sign stays in front of the digits.
    static std::string ConvertNumber(int number, std::string_view digitSeparator, int separateThreshold);
    // The whole part as above (compared with the threshold after rounding to
    // two decimals), then `decimalSeparator` and the fraction's digits: at
    // most two without trailing zeros when `isDynamicDecimalPoint`, exactly
    // two otherwise; none for a whole number.
    static std::string ConvertNumber(double number, std::string_view digitSeparator, std::string_view decimalSeparator,
                                     int separateThreshold, bool isDynamicDecimalPoint);

    // Where an empty language code is resolved; none restores "no source".
    using LanguageSource = std::function<std::string()>;
    static void SetPlatformLanguageSource(LanguageSource source);
};

}  // namespace tavor
