#pragma once
// UTF-16 and UTF-8 conversions for message texts, which are UTF-16 inside
// the message files and UTF-8 everywhere else in the client, and the
// lower-casing of one UTF-16 unit.
//
// Threading: pure functions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::qir {

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Invalid sequences (overlong forms, surrogates, beyond U+10FFFF, cut off)
// become U+FFFD, one per bad byte.
std::u16string Utf8ToUtf16(std::string_view text);
bool IsValidUtf8(std::string_view text);

// Little-endian UTF-16 units; a trailing odd byte is dropped.
std::u16string Utf16FromBytes(std::span<const std::uint8_t> bytes);
void AppendUtf16Bytes(std::u16string_view text, std::vector<std::uint8_t>& out);

// The simple lower-case form of one unit: Basic Latin, Latin-1, Latin
// Extended-A, Greek, Cyrillic and the full-width Latin letters. Other units
// (CJK and Hangul have no case) are returned unchanged.
char16_t ToLowerUnit(char16_t unit);

}  // namespace tavor::qir
