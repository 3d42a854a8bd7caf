/*
 * Checks bundle names byte by byte and renders refused ones for messages. Validity is simply the
 * absence of a problem, so the two answers cannot disagree, and a refused byte goes through the
 * same escaping as a whole name.
 */
#include "assets/bundle/format/BundleName.h"

#include <cstdio>

namespace tavor {

namespace {

bool IsNameByte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; }

}  // namespace

std::optional<std::string> BundleNameProblem(std::string_view name) {
    if (name.empty()) return std::string("is empty");
    if (name.size() > kMaxBundleNameBytes) {
        return "is " + std::to_string(name.size()) + " bytes long, above " + std::to_string(kMaxBundleNameBytes);
    }
    if (name.front() == '.') return std::string("starts with '.'");
    for (char c : name) {
        if (!IsNameByte(c)) return "holds '" + ShownBundleName(std::string_view(&c, 1)) + "', outside [a-z0-9._-]";
    }
    return std::nullopt;
}

bool IsValidBundleName(std::string_view name) { return !BundleNameProblem(name).has_value(); }

std::string ShownBundleName(std::string_view name) {
    constexpr std::size_t kShown = 64;
    std::string out;
    // The cut counts input bytes, not output: 64 newlines give 256 characters ("\x0A" each) and no
    // dots.
    for (std::size_t i = 0; i < name.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A backslash is escaped too, as "\x5C", so an escape in the output cannot be mistaken for
        // literal text.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out.push_back(static_cast<char>(byte));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    if (name.size() > kShown) out += "...";
    return out;
}

}  // namespace tavor
