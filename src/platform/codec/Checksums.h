#pragma once
// CRC-32 (zlib) and SHA-1 (OpenSSL) over bytes and files.
//
// CRC-32 is the gzip/zip one (reflected polynomial 0xEDB88320, initial and
// final value 0xFFFFFFFF): Crc32("123456789") == 0xCBF43926. Passing the
// previous result as `crc` continues it over the next bytes, so a value can
// be built piece by piece.
//
// Threading: any thread; no shared state.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace tavor::platform {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);
// The CRC-32 of a regular file's bytes, read in pieces.
Result<std::uint32_t> Crc32OfFile(const std::filesystem::path& path);

using Sha1Digest = std::array<std::uint8_t, 20>;
Sha1Digest Sha1(std::span<const std::uint8_t> bytes);
Sha1Digest Sha1(std::string_view bytes);

// Lower-case hexadecimal pairs, no separators.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace tavor::platform
