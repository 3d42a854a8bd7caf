/*
 * Computes CRC-32 through zlib and SHA-1 through OpenSSL. The text overloads view their characters
 * as bytes, and the file version carries the running CRC from one fixed-size piece to the next, so
 * its buffer does not grow with the file.
 */
#include "platform/codec/Checksums.h"

#include <limits>
#include <new>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

#include "platform/files/FileIo.h"

namespace tavor::platform {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    uLong value = crc;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    // zlib takes a 32-bit length per call.
    constexpr std::size_t kPiece = std::numeric_limits<uInt>::max();
    // Empty input must skip zlib: an empty span may have a null pointer, for which `crc32` returns
    // its initial value 0 instead of the running one. Here `crc` comes back unchanged.
    while (left > 0) {
        const std::size_t n = left < kPiece ? left : kPiece;
        value = ::crc32(value, p, static_cast<uInt>(n));
        p += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    return Crc32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), crc);
}

Result<std::uint32_t> Crc32OfFile(const std::filesystem::path& path) {
    auto file = ReadableFile::Open(path);
    if (!file) return file.Error();
    std::uint32_t crc = 0;
    std::vector<std::uint8_t> buf(65536);
    for (;;) {
        auto got = file->Read(buf);
        if (!got) return got.Error();
        // Zero bytes read is taken as the end of the file, so an empty file gives 0.
        if (*got == 0) return crc;
        // Covers just the `*got` bytes of this read, since the rest of the buffer may still hold
        // the previous piece.
        crc = Crc32(std::span<const std::uint8_t>(buf.data(), *got), crc);
    }
}

Sha1Digest Sha1(std::span<const std::uint8_t> bytes) {
    Sha1Digest digest{};
    unsigned int size = 0;
    // Only an allocation failure inside OpenSSL can make a one-shot digest fail.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::bad_alloc();
    }
    return digest;
}

Sha1Digest Sha1(std::string_view bytes) {
    return Sha1(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first: 0xAF becomes "af".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

}  // namespace tavor::platform
