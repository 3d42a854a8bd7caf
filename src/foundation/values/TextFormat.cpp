/*
 * Fills composite formats in one pass from left to right: TryFormatText copies literal text and
 * hands each item's argument and format text to FormatOne. For numbers that text is parsed into a
 * Spec, which the integer or floating-point formatter then applies; digit patterns from both end
 * in ApplyPattern. A none from any of these steps travels up and abandons the whole result, and
 * FormatTextArgs then falls back to the format itself. No state is kept between calls.
 */
#include "foundation/values/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace tavor {
namespace {

// A digit pattern such as "00", "#,##0" or "0.0#".
struct Pattern {
    std::size_t minIntegerDigits = 0;   // places from the first "0" to the "."
    bool grouped = false;               // a "," between integer places
    std::size_t minFractionDigits = 0;  // places up to the last "0" after the "."
    std::size_t fractionDigits = 0;     // all places after the "."
};

// Either `pattern` or `kind` is set, and `precision` comes only with a kind; with all of them
// unset the number gets its default text.
struct Spec {
    char kind = 0;                 // 0: none
    std::optional<int> precision;  // digits after the kind letter
    std::optional<Pattern> pattern;
};

bool IsDigitPlace(char c) { return c == '0' || c == '#'; }

// Only "0", "#", "," and one "."; every "," needs a digit place on both sides
// before the ".", and there is at least one and at most kMaxFormatWidth places.
std::optional<Pattern> ParsePattern(std::string_view text) {
    Pattern pattern;
    const std::size_t dot = text.find('.');
    // Without a "." the position is npos, and substr then takes the whole text as the integer
    // part.
    const std::string_view integer = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    std::size_t places = 0;
    bool seenZero = false;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        const char c = integer[i];
        if (c == ',') {
            // Refuses ",0", "#,,0" and "0,.0": a comma needs a place already counted before it and
            // another directly after it.
            if (places == 0 || i + 1 >= integer.size() || !IsDigitPlace(integer[i + 1])) return std::nullopt;
            pattern.grouped = true;
            continue;
        }
        if (!IsDigitPlace(c)) return std::nullopt;
        ++places;
        if (c == '0') seenZero = true;
        // Once a "0" is seen, each later place counts, even a "#": "#,##0" needs 1 digit, "0##"
        // needs 3.
        if (seenZero) ++pattern.minIntegerDigits;
    }
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!IsDigitPlace(c)) return std::nullopt;  // also a second "."
        ++places;
        ++pattern.fractionDigits;
        // The last "0" wins, so "0.0#" keeps at least 1 decimal and "0.#0" keeps 2.
        if (c == '0') pattern.minFractionDigits = i + 1;
    }
    // A lone "." reaches this point with no places and is refused here.
    if (places == 0 || places > static_cast<std::size_t>(kMaxFormatWidth)) return std::nullopt;
    return pattern;
}

// "" / "G" / "D4" ...: a letter and an optional count of at most
// kMaxFormatWidth, or a digit pattern; anything else is malformed.
std::optional<Spec> ParseSpec(std::string_view text) {
    Spec spec;
    if (text.empty()) return spec;
    const char c = text[0];
    if (IsDigitPlace(c) || c == '.') {
        spec.pattern = ParsePattern(text);
        // An empty pattern must not be passed on, or the malformed text would be treated as the
        // default format.
        if (!spec.pattern) return std::nullopt;
        return spec;
    }
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    spec.kind = c;
    const std::string_view digits = text.substr(1);
    if (digits.empty()) return spec;
    // Four digits keep `n` at 9999 or less, so it cannot overflow before the limit test below.
    // Leading zeros count too: "D00005" is malformed.
    if (digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        n = n * 10 + (d - '0');
    }
    if (n > kMaxFormatWidth) return std::nullopt;
    spec.precision = n;
    return spec;
}

std::string Decimal(std::uint64_t magnitude) {
    char buf[24];
    // The largest 64-bit number has 20 digits, so the buffer is large enough and the error code
    // needs no test.
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    return std::string(buf, r.ptr);
}

// Expects bare digits, since every character counts towards a group; callers take off the sign and
// the fraction first.
std::string GroupThousands(std::string_view digits, std::string_view separator = ",") {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: for "1234567" before
        // the 2 (6 left) and the 5 (3 left). The test on `i` keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// `integer` and `fraction` are the digits of the magnitude, the fraction
// already rounded to pattern.fractionDigits. A result without a non-zero
// digit drops the sign, so -0.001 with "0.00" reads "0.00".
std::string ApplyPattern(bool negative, std::string_view integer, std::string_view fraction,
                         const Pattern& pattern) {
    // Leading zeros go first, so that only the pattern decides which are shown: 0.5 with "#.##"
    // gives ".5", and 0 with "#" gives an empty text.
    const std::size_t firstSignificant = integer.find_first_not_of('0');
    std::string digits(firstSignificant == std::string_view::npos ? std::string_view()
                                                                  : integer.substr(firstSignificant));
    // Padding precedes grouping so the added zeros are grouped as well: 7 with "0,000" becomes
    // "0007", then "0,007".
    if (digits.size() < pattern.minIntegerDigits) digits.insert(0, pattern.minIntegerDigits - digits.size(), '0');
    std::string out = pattern.grouped ? GroupThousands(digits) : digits;
    std::size_t shown = fraction.size();
    while (shown > pattern.minFractionDigits && fraction[shown - 1] == '0') --shown;
    // Optional trailing zeros are gone by now; when no decimal is left, the point is dropped as
    // well.
    if (shown > 0) {
        out += '.';
        out += fraction.substr(0, shown);
    }
    if (negative && out.find_first_of("123456789") != std::string::npos) out.insert(0, 1, '-');
    return out;
}

// `magnitude` is the absolute value for the decimal forms, while `bits` is the raw 64-bit pattern
// that hexadecimal prints. Signed arguments were widened to 64 bits, so -1 with "X" gives sixteen
// "F" whatever its first type.
std::optional<std::string> FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits,
                                         const Spec& spec) {
    if (spec.pattern) {
        // An integer has no decimals, so zeros stand in for them: 5 with "0.0#" passes "00" and
        // reads "5.0".
        return ApplyPattern(negative, Decimal(magnitude), std::string(spec.pattern->fractionDigits, '0'),
                            *spec.pattern);
    }
    switch (spec.kind) {
        case 0:
        case 'G':
        case 'g':
            return (negative ? "-" : "") + Decimal(magnitude);
        case 'D':
        case 'd': {
            std::string digits = Decimal(magnitude);
            const auto width = static_cast<std::size_t>(spec.precision.value_or(0));
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            const char* alphabet = spec.kind == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string digits;
            // The body runs before the test so that 0 still yields one digit.
            do {
                digits.insert(digits.begin(), alphabet[bits & 0xF]);
                bits >>= 4;
            } while (bits != 0);
            const auto width = static_cast<std::size_t>(spec.precision.value_or(0));
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return digits;
        }
        case 'N':
        case 'n': {
            std::string out = (negative ? "-" : "") + GroupThousands(Decimal(magnitude));
            // Two decimals unless a count is given: 1234 reads "1,234.00" with "N" and "1,234"
            // with "N0".
            const int decimals = spec.precision.value_or(2);
            if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
            return out;
        }
        default:
            // "F" is among the letters refused here, so "{0:F2}" works for a double but makes the
            // whole format fail for an int.
            return std::nullopt;
    }
}

// The largest double has 309 digits before the point; with a sign and the point that is 311
// characters, within the 340 added to the decimals.
std::string FixedText(double v, int decimals) {
    // kMaxFormatWidth decimals of the largest double fit comfortably.
    std::string buf(static_cast<std::size_t>(decimals) + 340, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    return buf;
}

std::optional<std::string> FormatFloating(double v, const Spec& spec) {
    // NaN and the infinities have no digits to pad or group, so they skip the format; its text has
    // already been parsed, and a malformed one still fails.
    if (std::isnan(v)) return std::string("NaN");
    if (std::isinf(v)) return std::string(v < 0 ? "-Infinity" : "Infinity");
    if (spec.pattern) {
        // The sign is taken off here and passed on separately, because ApplyPattern expects bare
        // digits: 1234.5 with "#,##0.00" arrives there as "1234" and "50".
        const std::string fixed = FixedText(std::fabs(v), static_cast<int>(spec.pattern->fractionDigits));
        if (fixed.empty()) return std::nullopt;
        const std::string_view body(fixed);
        const auto dot = body.find('.');
        const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
        return ApplyPattern(std::signbit(v), body.substr(0, dot), fraction, *spec.pattern);
    }
    switch (spec.kind) {
        case 0:
        case 'G':
        case 'g': {
            char buf[64];
            // Gives the shortest text that reads back as the same double. A float was widened
            // earlier, so 0.1f shows as 0.10000000149011612 while 0.1 shows as 0.1.
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            if (r.ec != std::errc()) return std::nullopt;
            return std::string(buf, r.ptr);
        }
        case 'F':
        case 'f':
            return FixedText(v, spec.precision.value_or(2));
        case 'N':
        case 'n': {
            std::string fixed = FixedText(v, spec.precision.value_or(2));
            const bool negative = !fixed.empty() && fixed[0] == '-';
            std::string_view body(fixed);
            // Left in place, the sign would count as a digit and "-123456" would become
            // "-,123,456".
            if (negative) body.remove_prefix(1);
            const auto dot = body.find('.');
            std::string out = negative ? "-" : "";
            out += GroupThousands(body.substr(0, dot));
            if (dot != std::string_view::npos) out += body.substr(dot);
            return out;
        }
        default:
            return std::nullopt;
    }
}

// Texts and booleans ignore the format text; numbers must have a valid one.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view specText) {
    return std::visit(
        [&](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            std::optional<Spec> parsed;
            // bool is an arithmetic type in C++, so it has to be excluded by name to keep its
            // format text ignored.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                parsed = ParseSpec(specText);
                if (!parsed) return std::nullopt;
            }
            const Spec spec = parsed.value_or(Spec{});
            if constexpr (std::is_same_v<T, std::int64_t>) {
                const bool negative = v < 0;
                const std::uint64_t bits = static_cast<std::uint64_t>(v);
                // Negated as an unsigned number because the smallest int64 has no positive
                // counterpart; its magnitude comes out as 9223372036854775808.
                const std::uint64_t magnitude = negative ? (~bits + 1) : bits;
                return FormatInteger(negative, magnitude, bits, spec);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return FormatInteger(false, v, v, spec);
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatFloating(v, spec);
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::string(v ? "True" : "False");
            } else {
                return v;
            }
        },
        arg.value());
}

std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é"
        // takes one column of the alignment width.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void SkipSpaces(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// Reads a run of decimal digits no greater than `limit`.
std::optional<std::size_t> ReadNumber(std::string_view format, std::size_t& i, std::size_t limit) {
    const std::size_t start = i;
    std::size_t n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        n = n * 10 + static_cast<std::size_t>(format[i] - '0');
        // Tested after each digit, so a long run stops before `n` can overflow. On failure `i` may
        // rest inside the run; the callers give up at once and do not use it again.
        if (n > limit) return std::nullopt;
        ++i;
    }
    if (i == start) return std::nullopt;
    return n;
}

}  // namespace

std::optional<std::string> TryFormatText(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;  // a lone closing brace
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Doubled braces are taken before items, so "{{{0}}}" with 5 gives "{", then the item,
        // then "}": "{5}".
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;  // past '{'
        SkipSpaces(format, i);
        const auto index = ReadNumber(format, i, args.size());
        // The limit lets a number equal to the argument count through, so the second test is
        // needed; it also refuses "{0}" with no arguments.
        if (!index || *index >= args.size()) return std::nullopt;
        SkipSpaces(format, i);

        long alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            bool leftAlign = false;
            if (i < format.size() && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            const auto width = ReadNumber(format, i, kMaxFormatWidth);
            if (!width) return std::nullopt;
            // The sign carries the side: positive pads on the left, negative on the right.
            alignment = leftAlign ? -static_cast<long>(*width) : static_cast<long>(*width);
            SkipSpaces(format, i);
        }

        std::string_view specText;
        if (i < format.size() && format[i] == ':') {
            ++i;
            const std::size_t start = i;
            while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
            specText = format.substr(start, i - start);
        }
        // This one test catches an unclosed item, a "{" in the format text and stray characters
        // such as those in "{0x}".
        if (i >= format.size() || format[i] != '}') return std::nullopt;
        ++i;  // past '}'

        auto text = FormatOne(args[*index], specText);
        if (!text) return std::nullopt;

        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodePoints(*text);
        // The width is a minimum and longer text is not cut: 42 with "{0,5}" gets three spaces
        // before it, with "{0,-5}" three after it.
        if (length < width) {
            if (alignment > 0) out.append(width - length, ' ');
            out += *text;
            if (alignment < 0) out.append(width - length, ' ');
        } else {
            out += *text;
        }
    }
    return out;
}

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args) {
    auto text = TryFormatText(format, args);
    // The fallback is the raw format, so its "{{" and "}}" stay doubled and no item is filled in,
    // even those that worked before the failure.
    return text ? std::move(*text) : std::string(format);
}

std::string GroupDigits(std::int64_t value, std::string_view separator) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    const std::uint64_t magnitude = value < 0 ? (~bits + 1) : bits;
    // The sign is added after grouping, so it does not shift the groups: -1234567 with " " gives
    // "-1 234 567".
    return (value < 0 ? "-" : "") + GroupThousands(Decimal(magnitude), separator);
}

}  // namespace tavor
