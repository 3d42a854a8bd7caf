#pragma once
// Parsing of a URL query text into a map.
#include <map>
#include <string>
#include <string_view>

namespace tavor {

// Orders texts by their ASCII lower-case form: "Key" and "key" are one key.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct UriUtil {
    // Key -> all values given for it, joined with "," in the order met.
    // Keys compare without regard to ASCII letter case; the map keeps each key
    // in the form first met.
    using QueryMap = std::map<std::string, std::string, CaseInsensitiveLess>;

    // Pieces are split at "&" and then at "="; the key is the first part and
    // the value the second (anything after a second "=" is dropped). Both are
    // percent-decoded (escapes that do not form valid UTF-8 stay as written),
    // then "+" becomes a blank. "?" is removed from the first piece's key, so
    // a query with its leading "?" works. A piece without "=" (an empty query,
    // a trailing "&", a bare word) has no key and is skipped. Never fails.
    static QueryMap ParseQueryString(std::string_view query);

    // Percent-decoding as above, then "+" to blank.
    static std::string Decode(std::string_view text);
};

}  // namespace tavor
