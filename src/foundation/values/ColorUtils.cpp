/*
 * Turns a hex text into a colour: the prefixes are stripped, what remains is read two characters
 * at a time, and the numbers go to the four-channel overload that scales them. "#FF8000" thus
 * becomes 255, 128, 0 with opacity 255 before scaling.
 */
#include "foundation/values/ColorUtils.h"

#include <string>

#include "foundation/values/AsciiChars.h"

namespace tavor {

namespace {

// Removes every non-overlapping occurrence of `what`, left to right, in one pass.
std::string RemoveAll(std::string_view text, std::string_view what) {
    // The output is not scanned again: taking "0x" out of "00xx" leaves a new "0x" in the result.
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, what.size()) == what) {
            at += what.size();
        } else {
            out.push_back(text[at++]);
        }
    }
    return out;
}

// A pair of characters holding a hex number with optional blanks around it.
std::optional<int> ParsePair(std::string_view pair) {
    while (!pair.empty() && IsAsciiBlank(pair.front())) pair.remove_prefix(1);
    while (!pair.empty() && IsAsciiBlank(pair.back())) pair.remove_suffix(1);
    // Two blanks hold no number; without this test they would read as 0.
    if (pair.empty()) return std::nullopt;
    int value = 0;
    for (char c : pair) {
        int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::optional<engine::Color> ColorUtils::Color(std::string_view hex) {
    std::string text = RemoveAll(RemoveAll(hex, "0x"), "#");
    if (text.size() < 6) return std::nullopt;
    std::string_view digits = text;
    auto r = ParsePair(digits.substr(0, 2));
    auto g = ParsePair(digits.substr(2, 2));
    auto b = ParsePair(digits.substr(4, 2));
    if (!r || !g || !b) return std::nullopt;
    int a = 255;
    // With 7 characters, or more than 8, those after the sixth are ignored and the colour stays
    // opaque.
    if (text.size() == 8) {
        auto parsed = ParsePair(digits.substr(6, 2));
        if (!parsed) return std::nullopt;
        a = *parsed;
    }
    return Color(*r, *g, *b, a);
}

}  // namespace tavor
