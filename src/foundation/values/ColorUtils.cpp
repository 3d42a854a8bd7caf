#include "foundation/values/ColorUtils.h"

#include <string>

namespace tavor {

namespace {

// Removes every non-overlapping occurrence of `what`, left to right, in one pass.
std::string RemoveAll(std::string_view text, std::string_view what) {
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

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A pair of characters holding a hex number with optional blanks around it.
std::optional<int> ParsePair(std::string_view pair) {
    while (!pair.empty() && IsBlank(pair.front())) pair.remove_prefix(1);
    while (!pair.empty() && IsBlank(pair.back())) pair.remove_suffix(1);
    if (pair.empty()) return std::nullopt;
    int value = 0;
    for (char c : pair) {
        int digit = HexDigit(c);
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
    if (text.size() == 8) {
        auto parsed = ParsePair(digits.substr(6, 2));
        if (!parsed) return std::nullopt;
        a = *parsed;
    }
    return Color(*r, *g, *b, a);
}

}  // namespace tavor
