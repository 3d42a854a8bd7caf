#pragma once
// Composite formatting of texts: "{index[,alignment][:format]}" items filled
// from a list of arguments, "{{" and "}}" for literal braces.
//
// Formats often come from downloaded message files, so formatting never
// throws: a format that cannot be applied (unbalanced braces, an index beyond
// the arguments, a malformed item or format text) gives the format text back
// unchanged. TryFormatText reports that case as none instead.
//
// Format texts understood, per argument kind:
// - integers: "" or "G"/"g" (decimal), "D"/"d" with an optional minimum digit
//   count ("D4": 7 -> 0007, -7 -> -0007), "X"/"x" with an optional minimum
//   digit count (hexadecimal of the value's two's complement, upper or lower
//   case), "N"/"n" with an optional decimal count (thousands separated by ",");
// - floating point: "" or "G"/"g" (shortest round-trip text), "F"/"f" and
//   "N"/"n" with an optional decimal count (default 2);
// - both kinds of numbers: digit patterns of "0" (a digit always shown), "#"
//   (a digit shown when significant), "," between digit places (thousands
//   separated by ",") and one "." before the decimal places: "{0:00}" 5 -> 05,
//   "{0:#,##0}" 1234567 -> 1,234,567, "{0:0.0#}" 1.256 -> 1.26. Patterns with
//   other characters, or a "," not followed by a digit place, are malformed;
// - texts: the format text is ignored;
// - booleans: "True" / "False".
// Precision, alignment and the digit places of a pattern are limited to
// kMaxFormatWidth; larger ones count as malformed, so a downloaded text cannot
// ask for huge allocations.
//
// Threading: pure functions; safe from any thread.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tavor {

inline constexpr int kMaxFormatWidth = 1000;

// One argument of a composite format.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string>;

    template <std::signed_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : _value(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T v) : _value(static_cast<std::uint64_t>(v)) {}
    template <std::floating_point T>
    FormatArg(T v) : _value(static_cast<double>(v)) {}
    FormatArg(bool v) : _value(v) {}
    FormatArg(char v) : _value(std::string(1, v)) {}
    FormatArg(std::string v) : _value(std::move(v)) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}
    FormatArg(const char* v) : _value(std::string(v ? v : "")) {}
    // Enumerations format as their number.
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E v) : _value(static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(v))) {}

    const Value& value() const { return _value; }

private:
    Value _value;
};

// None when the format cannot be applied to the arguments.
std::optional<std::string> TryFormatText(std::string_view format, std::span<const FormatArg> args);

// The formatted text, or `format` itself when it cannot be applied.
std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(std::int64_t{0})};
    return FormatTextArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// The number in decimal with groups of three digits joined by `separator`
// ("-1.000" for -1000 and "."); the separator is used as it stands.
std::string GroupDigits(std::int64_t value, std::string_view separator = ",");

}  // namespace tavor
