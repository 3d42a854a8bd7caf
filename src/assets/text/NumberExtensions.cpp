#include "assets/text/NumberExtensions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "engine/Debug.h"

namespace tavor {

namespace {

// A threshold every int meets: "en-US" and "ko-KR" group every integer,
// negative ones included, as their standard pattern does.
constexpr int kGroupAlways = INT32_MIN;

struct IntegerStyle {
    std::string_view separator;  // empty: digits only
    int threshold = 0;
    // The "##,#" pattern has no required digit, so zero writes nothing.
    bool zeroIsEmpty = false;
};

struct DecimalStyle {
    std::string_view separator;
    std::string_view decimalMark;
    int threshold = 0;
};

template <class Style>
using StyleTable = std::map<std::string, Style, std::less<>>;

constexpr std::string_view kNone;
constexpr IntegerStyle kUnsupportedInteger{kNone, 0};
constexpr DecimalStyle kUnsupportedDecimal{kNone, NumberExtensions::DOT, 10000};

const StyleTable<IntegerStyle>& IntegerStyles() {
    static const StyleTable<IntegerStyle> table = {
        {"fr-FR", {NumberExtensions::WHITE_SPACE, 0}},
        {"es-ES", {NumberExtensions::WHITE_SPACE, 10000}},
        {"de-DE", {NumberExtensions::WHITE_SPACE, 10000}},
        {"es-MX", {NumberExtensions::WHITE_SPACE, 10000}},
        {"it-IT", {NumberExtensions::DOT, 10000}},
        {"zh-TW", {kNone, 0}},
        {"zh-CN", {kNone, 0}},
        {"ja-JP", {kNone, 0}},
        {"pt-PT", {NumberExtensions::DOT, 0}},
        {"en-US", {NumberExtensions::COMMA, kGroupAlways}},
        {"ko-KR", {NumberExtensions::COMMA, kGroupAlways}},
    };
    return table;
}

const StyleTable<DecimalStyle>& DecimalStyles() {
    using N = NumberExtensions;
    static const StyleTable<DecimalStyle> table = {
        {"fr-FR", {N::WHITE_SPACE, N::DOT, 0}},      {"es-MX", {N::WHITE_SPACE, N::DOT, 10000}},
        {"es-ES", {N::WHITE_SPACE, N::COMMA, 10000}}, {"de-DE", {N::WHITE_SPACE, N::COMMA, 10000}},
        {"it-IT", {N::DOT, N::COMMA, 10000}},        {"zh-TW", {kNone, N::DOT, 10000}},
        {"zh-CN", {kNone, N::DOT, 10000}},           {"ja-JP", {kNone, N::DOT, 10000}},
        {"pt-PT", {N::DOT, N::COMMA, 0}},            {"en-US", {N::COMMA, N::DOT, 10000}},
        {"ko-KR", {N::COMMA, N::DOT, 10000}},
    };
    return table;
}

// Currency amounts of "en-US" and "ko-KR" are grouped like their plain
// numbers (the device's own conventions play no part), except that zero is
// the empty text.
const StyleTable<IntegerStyle>& CurrencyIntegerStyles() {
    static const StyleTable<IntegerStyle> table = {
        {"fr-FR", {NumberExtensions::WHITE_SPACE, 0}},
        {"es-ES", {NumberExtensions::WHITE_SPACE, 10000}},
        {"es-MX", {NumberExtensions::WHITE_SPACE, 10000}},
        {"de-DE", {NumberExtensions::DOT, 10000}},
        {"it-IT", {NumberExtensions::DOT, 10000}},
        {"zh-TW", {kNone, 0}},
        {"zh-CN", {kNone, 0}},
        {"ja-JP", {NumberExtensions::COMMA, 10000}},
        {"pt-PT", {NumberExtensions::DOT, 0}},
        {"en-US", {NumberExtensions::COMMA, kGroupAlways, true}},
        {"ko-KR", {NumberExtensions::COMMA, kGroupAlways, true}},
    };
    return table;
}

const StyleTable<DecimalStyle>& CurrencyDecimalStyles() {
    using N = NumberExtensions;
    static const StyleTable<DecimalStyle> table = {
        {"fr-FR", {N::WHITE_SPACE, N::DOT, 0}},      {"es-ES", {N::WHITE_SPACE, N::COMMA, 10000}},
        {"de-DE", {N::DOT, N::COMMA, 10000}},        {"it-IT", {N::DOT, N::COMMA, 10000}},
        {"es-MX", {N::WHITE_SPACE, N::DOT, 10000}},  {"zh-TW", {kNone, N::DOT, 10000}},
        {"zh-CN", {kNone, N::DOT, 10000}},           {"ja-JP", {N::COMMA, N::DOT, 10000}},
        {"en-US", {N::COMMA, N::DOT, 10000}},        {"ko-KR", {N::COMMA, N::DOT, 10000}},
        {"pt-PT", {N::DOT, N::COMMA, 0}},
    };
    return table;
}

NumberExtensions::LanguageSource& PlatformLanguage() {
    static NumberExtensions::LanguageSource source;
    return source;
}

template <class Style>
Style Lookup(const StyleTable<Style>& table, std::string_view languageCode, const Style& unsupported) {
    std::string resolved;
    if (languageCode.empty() && PlatformLanguage()) {
        resolved = PlatformLanguage()();
        languageCode = resolved;
    }
    if (auto it = table.find(languageCode); it != table.end()) return it->second;
    engine::Debug::LogWarning("Not supported language code");
    return unsupported;
}

// `digits` (no sign) in groups of three from the right, joined by `separator`.
std::string Group(std::string_view digits, std::string_view separator) {
    const std::size_t n = static_cast<std::size_t>(NumberExtensions::DIGITS_BETWEEN_SEPARATORS);
    std::string out;
    out.reserve(digits.size() + (digits.size() / n) * separator.size());
    std::size_t first = digits.size() % n;
    if (first == 0) first = n;
    out.append(digits.substr(0, first));
    for (std::size_t at = first; at < digits.size(); at += n) {
        out.append(separator);
        out.append(digits.substr(at, n));
    }
    return out;
}

// The whole part: `digits` of a value with sign `negative` whose size is
// `signedValue`, grouped from the threshold up.
std::string WholePart(bool negative, std::string_view digits, double signedValue, std::string_view separator,
                      int threshold) {
    std::string out = negative ? "-" : "";
    const bool grouped = !separator.empty() && signedValue >= threshold;
    out += grouped ? Group(digits, separator) : std::string(digits);
    return out;
}

}  // namespace

std::string NumberExtensions::ConvertNumber(int number, std::string_view digitSeparator, int separateThreshold) {
    const std::int64_t value = number;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    return WholePart(value < 0, digits, static_cast<double>(value), digitSeparator, separateThreshold);
}

std::string NumberExtensions::ConvertNumber(double number, std::string_view digitSeparator,
                                            std::string_view decimalSeparator, int separateThreshold,
                                            bool isDynamicDecimalPoint) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";

    const double magnitude = std::fabs(number);
    // Rounding the whole value (not the fraction alone) carries 2.999 to 3.
    char buffer[400];  // the largest double has 309 whole digits
    const int length = std::snprintf(buffer, sizeof buffer, "%.2f", magnitude);
    const std::string_view rounded(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t dot = rounded.find('.');
    const std::string_view whole = rounded.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : rounded.substr(dot + 1);

    if (magnitude == std::trunc(magnitude)) {
        fraction = {};
    } else if (isDynamicDecimalPoint) {
        while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    }
    // A value that shows as zero shows no sign.
    const bool negative = std::signbit(number) && !(whole == "0" && fraction.empty());
    const double wholeValue = std::strtod(std::string(whole).c_str(), nullptr);
    std::string out =
        WholePart(negative, whole, negative ? -wholeValue : wholeValue, digitSeparator, separateThreshold);
    if (!fraction.empty()) {
        out.append(decimalSeparator);
        out.append(fraction);
    }
    return out;
}

std::string NumberExtensions::ToLocalizedString(int number, std::string_view languageCode) {
    const IntegerStyle style = Lookup(IntegerStyles(), languageCode, kUnsupportedInteger);
    return ConvertNumber(number, style.separator, style.threshold);
}

std::string NumberExtensions::ToLocalizedString(double number, std::string_view languageCode, bool) {
    const DecimalStyle style = Lookup(DecimalStyles(), languageCode, kUnsupportedDecimal);
    return ConvertNumber(number, style.separator, style.decimalMark, style.threshold, true);
}

std::string NumberExtensions::ToLocalizedCurrencyString(int number, std::string_view languageCode) {
    const IntegerStyle style = Lookup(CurrencyIntegerStyles(), languageCode, kUnsupportedInteger);
    if (number == 0 && style.zeroIsEmpty) return {};
    return ConvertNumber(number, style.separator, style.threshold);
}

std::string NumberExtensions::ToLocalizedCurrencyString(double number, std::string_view languageCode) {
    const DecimalStyle style = Lookup(CurrencyDecimalStyles(), languageCode, kUnsupportedDecimal);
    return ConvertNumber(number, style.separator, style.decimalMark, style.threshold, true);
}

void NumberExtensions::SetPlatformLanguageSource(LanguageSource source) { PlatformLanguage() = std::move(source); }

}  // namespace tavor
