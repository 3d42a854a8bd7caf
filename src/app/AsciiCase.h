#pragma once
// Upper- and lower-casing of ASCII letters, for the names and flags the
// client compares without regard to case (social login names, table keys,
// "true"/"false" cells). Other bytes are kept as they are, so UTF-8 text
// passes through unchanged.
#include <string>
#include <string_view>

namespace tavor {

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace tavor
