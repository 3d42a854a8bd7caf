/*
 * Splits a query text into pieces as string views and decodes each key and value only afterwards,
 * so an escaped "%26" or "%3D" inside a value cannot act as a separator. The decoded pairs go into
 * an ordered list first and are then folded into the map, where equal keys have their values
 * joined. Bytes that are not part of a readable escape are copied through unchanged.
 */
#include "foundation/values/UriUtil.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/values/AsciiChars.h"

namespace tavor {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The byte of the escape "%XX" at `at`, or -1 when there is none.
int EscapeAt(std::string_view text, std::size_t at) {
    // Testing the length first keeps both digit reads inside the text: "%4" at the end, or an `at`
    // past the end, gives -1.
    if (at + 3 > text.size() || text[at] != '%') return -1;
    int hi = HexDigitValue(text[at + 1]);
    int lo = HexDigitValue(text[at + 2]);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

// Length of the UTF-8 sequence led by `lead`, or 0 for a byte that cannot lead one.
int SequenceLength(int lead) {
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes and 0xC0 and 0xC1 could only lead overlong forms, so
    // they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the bytes form one well-formed UTF-8 sequence (no overlong forms,
// no surrogates, nothing above U+10FFFF).
bool WellFormed(const std::vector<int>& bytes) {
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return false;
    }
    // Four leads narrow the range of the second byte: E0 80 80 would be overlong, ED A0 80 the
    // surrogate U+D800, and F4 90 80 80 above U+10FFFF.
    if (bytes.size() >= 3) {
        int lead = bytes[0];
        int second = bytes[1];
        if (lead == 0xE0 && second < 0xA0) return false;
        if (lead == 0xED && second > 0x9F) return false;
        if (lead == 0xF0 && second < 0x90) return false;
        if (lead == 0xF4 && second > 0x8F) return false;
    }
    return true;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        int lead = EscapeAt(text, at);
        if (lead < 0) {
            out.push_back(text[at++]);
            continue;
        }
        int length = SequenceLength(lead);
        std::vector<int> bytes{lead};
        // For "%E3%81%82" the lead 0xE3 asks for three bytes, the loop finds the other two, and
        // `at` then moves on by 9.
        for (int i = 1; i < length; ++i) {
            int next = EscapeAt(text, at + 3 * static_cast<std::size_t>(i));
            if (next < 0) break;
            bytes.push_back(next);
        }
        if (length > 0 && static_cast<int>(bytes.size()) == length && WellFormed(bytes)) {
            for (int byte : bytes) out.push_back(static_cast<char>(static_cast<std::uint8_t>(byte)));
            at += 3 * bytes.size();
        } else {
            // Not a character: keep the lead escape as written, go on after it.
            out.append(text.substr(at, 3));
            // Only the lead is passed over, so later escapes get their own chance: "%E3%41"
            // becomes "%E3A".
            at += 3;
        }
    }
    return out;
}

// Gives one part more than there are separators, empty parts included, so the result is never
// empty. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Comparing as unsigned keeps the order of bytes above 0x7F independent of whether `char`
        // is signed.
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
}

std::string UriUtil::Decode(std::string_view text) {
    std::string decoded = PercentDecode(text);
    std::replace(decoded.begin(), decoded.end(), '+', ' ');
    return decoded;
}

UriUtil::QueryMap UriUtil::ParseQueryString(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> added;  // (key, value) in order
    bool first = true;
    for (std::string_view piece : Split(query, '&')) {
        // Cleared before the skip below, so a first piece without "=" still counts as the first.
        bool isFirst = std::exchange(first, false);
        std::vector<std::string_view> parts = Split(piece, '=');
        if (parts.size() < 2) {
            continue;  // no "=": a value without a key
        }
        std::string key = Decode(parts[0]);
        std::string value = Decode(parts[1]);
        if (isFirst && !key.empty()) {
            key.erase(std::remove(key.begin(), key.end(), '?'), key.end());
        }
        for (std::string_view part : Split(value, ',')) {
            added.emplace_back(key, std::string(part));
        }
    }
    QueryMap result;
    for (auto& [key, value] : added) {
        // `try_emplace` leaves `value` unmoved when the key exists, so the append below still has
        // its text. "k=a,b&K=c" ends as one entry, "k" with "a,b,c".
        auto [at, inserted] = result.try_emplace(key, std::move(value));
        if (!inserted) {
            at->second.push_back(',');
            at->second.append(value);
        }
    }
    return result;
}

}  // namespace tavor
