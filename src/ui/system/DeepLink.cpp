/*
 * Splits and decodes link text with functions that keep nothing between calls. A caller first
 * breaks a link with ParseAbsoluteUrl, then hands the query, still escaped, to InviteTokenOfQuery
 * or UniqueQueryValue. UniqueQueryValue unescapes a value after finding where it ends, so an
 * escaped "&" stays part of the value.
 */
#include "ui/system/DeepLink.h"

#include <cctype>
#include <set>
#include <vector>

#include "app/AsciiCase.h"
#include "assets/text/Utf16.h"

namespace tavor {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ParsedUrl> ParseAbsoluteUrl(std::string_view url) {
    const auto colon = url.find(':');
    // The tests run in this order so that url[0] is read only when a colon lies beyond it; empty
    // text has no colon and stops at the first test.
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return std::nullopt;
    for (const char c : url.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    ParsedUrl parsed;
    parsed.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // The fragment goes first, so a "?" inside it is not taken for the start of a query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parsed.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        std::string_view authority = rest.substr(2);
        authority = authority.substr(0, authority.find('/'));
        // What stands before the last "@" is user information, not host: "me@host:80" becomes
        // "host:80" here and "host" once the port is cut.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        if (!authority.starts_with('[')) authority = authority.substr(0, authority.find(':'));
        parsed.host = std::string(authority);
    }
    return parsed;
}

std::optional<std::string> InviteTokenOfQuery(std::string_view query) {
    std::string text;
    for (const char c : query) {
        if (c != '?') text.push_back(c);
    }
    if (text.find('&') != std::string::npos) return std::nullopt;
    const auto first = text.find('=');
    if (first == std::string::npos || text.substr(0, first) != "token") return std::nullopt;
    // "token=ab=cd" has its signs at 5 and 8, so the token is the two characters from 6, "ab".
    const auto second = text.find('=', first + 1);
    // Handed on as written: the friend store sends it back to the game server,
    // which gave it out. An empty token asks for nothing; a token that is not
    // UTF-8 cannot go into the request's text field.
    std::string token =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (token.empty() || !qir::IsValidUtf8(token)) return std::nullopt;
    return token;
}

std::optional<std::string> UniqueQueryValue(std::string_view query, std::string_view name) {
    std::set<std::string, std::less<>> names;
    std::optional<std::string> found;
    std::size_t i = 0;
    while (i < query.size()) {
        // A match starts at the next character outside [?=&].
        if (query[i] == '?' || query[i] == '=' || query[i] == '&') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < query.size() && query[end] != '?' && query[end] != '=' && query[end] != '&') ++end;
        const std::string key(query.substr(i, end - i));
        std::string value;
        if (end < query.size() && query[end] == '=') {
            // The value may hold "?" and "=" and ends at "&" or the end: "url=a?b=c&d" gives
            // "a?b=c" for "url", then "d" as a name with an empty value.
            std::size_t valueEnd = end + 1;
            while (valueEnd < query.size() && query[valueEnd] != '&') ++valueEnd;
            value = PercentDecode(query.substr(end + 1, valueEnd - end - 1));
            end = valueEnd;
        }
        // Scanning goes on after the wanted pair, because a repeat of any name further on still
        // voids the whole query. Names are compared as written, not unescaped.
        if (!names.insert(key).second) return std::nullopt;
        if (key == name) found = std::move(value);
        i = end;
    }
    return found;
}

// Works in one pass, so decoded text is not decoded again: "%2541" gives "%41". "%41" alone gives
// 4 * 16 + 1 = 65, "A".
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string WithoutQuery(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that itself contains `from` is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

}  // namespace tavor
