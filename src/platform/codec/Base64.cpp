/*
 * Strips up to two trailing pads, rejects impossible lengths, then shifts six bits per character
 * into an accumulator and takes out a byte whenever eight are held.
 */
#include "platform/codec/Base64.h"

namespace tavor::platform {
namespace {

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Result<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    std::size_t end = text.size();
    std::size_t pads = 0;
    while (end > 0 && text[end - 1] == '=' && pads < 2) {
        --end;
        ++pads;
    }
    if (pads > 0 && text.size() % 4 != 0) {
        return MakeError(ResultCode::Malformed, "padding does not complete a group of four", "base64", end);
    }
    // Two or three characters left over give one or two bytes, but a single one carries only six
    // bits.
    if (end % 4 == 1) return MakeError(ResultCode::Truncated, "ends inside a byte", "base64", end);
    std::vector<std::uint8_t> out;
    out.reserve(end / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const int v = Sextet(text[i]);
        if (v < 0) return MakeError(ResultCode::Malformed, "character outside the alphabet", "base64", i);
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        // For "TW" the values 19 and 22 make 1238 with 12 bits held; shifting right by 4 gives 77,
        // 'M', and 4 bits stay for the next byte.
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> held) & 0xFF));
        }
    }
    return out;
}

}  // namespace tavor::platform
