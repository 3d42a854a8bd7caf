#pragma once
// The pieces of the application's deep links: an absolute URL split into
// scheme, host and query, the invite token of an "invite" query and the
// named values of a "browser" query. Links come from outside the app: every
// function takes any text and answers none for what does not fit.
#include <optional>
#include <string>
#include <string_view>

namespace tavor {

struct ParsedUrl {
    std::string scheme;
    std::string host;   // empty without an authority ("//")
    std::string query;  // after the first "?", up to a "#"
};

// None unless the text starts with a scheme (a letter, then letters, digits,
// "+", "-", ".") and ":".
std::optional<ParsedUrl> ParseAbsoluteUrl(std::string_view url);

// "invite": every "?" removed, the query must be one "&"-part; its text
// before the first "=" must be "token", and the token is the text between
// the first and the second "=" (or the end), nothing unescaped; an empty
// token or one that is not UTF-8 gives none.
std::optional<std::string> InviteTokenOfQuery(std::string_view query);

// The percent-unescaped value of the pair `name` among the matches of
// "([^?=&]+)(=([^&]*))?" (empty for a pair without "="); none when `name` is
// missing or any name occurs twice.
std::optional<std::string> UniqueQueryValue(std::string_view query, std::string_view name);

// %XX escapes decoded; a malformed escape stays as written.
std::string PercentDecode(std::string_view text);
// The address without its query and fragment (for logs).
std::string WithoutQuery(std::string_view url);
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace tavor
