#include "platform/codec/Checksums.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return MakeError(err == ENOENT ? ResultCode::NotFound : ResultCode::IoFailed,
                         "cannot be opened: " + ErrnoText(err), path.string());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return MakeError(ResultCode::WrongType, "is not a regular file", path.string());
    }
    std::uint32_t crc = 0;
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return MakeError(ResultCode::IoFailed, "cannot be read: " + ErrnoText(err), path.string());
        }
        if (n == 0) break;
        crc = Crc32(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)), crc);
    }
    ::close(fd);
    return crc;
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
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

}  // namespace tavor::platform
