#include "assets/text/Utf16.h"

namespace tavor::qir {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at `pos`, advancing `pos`; a bad sequence gives none and
// advances one byte.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return false;
    }
    if (text.size() - pos < length) {
        ++pos;
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += length;
    out = c;
    return true;
}

bool InRange(char16_t u, char16_t first, char16_t last) { return u >= first && u <= last; }

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(u, out);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        if (!NextCodePoint(text, pos, c)) c = kReplacement;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, c)) return false;
    }
    return true;
}

std::u16string Utf16FromBytes(std::span<const std::uint8_t> bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return out;
}

void AppendUtf16Bytes(std::u16string_view text, std::vector<std::uint8_t>& out) {
    for (const char16_t u : text) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
}

char16_t ToLowerUnit(char16_t u) {
    const bool even = u % 2 == 0;
    const auto plus = [u](int n) { return static_cast<char16_t>(u + n); };
    if (InRange(u, u'A', u'Z')) return plus(32);
    if (u < 0xC0) return u;
    // Latin-1 Supplement and Latin Extended-A.
    if (InRange(u, 0x00C0, 0x00DE) && u != 0x00D7) return plus(32);
    if (u == 0x0130) return u'i';
    if (u == 0x0178) return 0x00FF;
    if ((InRange(u, 0x0100, 0x012F) || InRange(u, 0x0132, 0x0137) || InRange(u, 0x014A, 0x0177)) && even) return plus(1);
    if ((InRange(u, 0x0139, 0x0148) || InRange(u, 0x0179, 0x017E)) && !even) return plus(1);
    // Greek.
    if (u == 0x0386) return 0x03AC;
    if (InRange(u, 0x0388, 0x038A)) return plus(37);
    if (u == 0x038C) return 0x03CC;
    if (InRange(u, 0x038E, 0x038F)) return plus(63);
    if (InRange(u, 0x0391, 0x03AB) && u != 0x03A2) return plus(32);
    // Cyrillic.
    if (InRange(u, 0x0400, 0x040F)) return plus(80);
    if (InRange(u, 0x0410, 0x042F)) return plus(32);
    if (u == 0x04C0) return 0x04CF;
    if ((InRange(u, 0x0460, 0x0481) || InRange(u, 0x048A, 0x04BF) || InRange(u, 0x04D0, 0x052F)) && even) return plus(1);
    if (InRange(u, 0x04C1, 0x04CE) && !even) return plus(1);
    // Latin Extended Additional (Vietnamese among others), capital sharp s.
    if (u == 0x1E9E) return 0x00DF;
    if ((InRange(u, 0x1E00, 0x1E95) || InRange(u, 0x1EA0, 0x1EFF)) && even) return plus(1);
    // Full-width Latin.
    if (InRange(u, 0xFF21, 0xFF3A)) return plus(32);
    return u;
}

}  // namespace tavor::qir
