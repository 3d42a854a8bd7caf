#include "realtime/wire/Lz4Block.h"

#include <lz4.h>

#include <limits>

namespace Skarn {

std::optional<std::string> Lz4Block::Decompress(std::string_view compressed, std::int32_t uncompressedSize) {
    std::string out;
    if (!DecompressInto(compressed, uncompressedSize, out)) return std::nullopt;
    return out;
}

bool Lz4Block::DecompressInto(std::string_view compressed, std::int32_t uncompressedSize, std::string& out) {
    if (uncompressedSize <= 0 || uncompressedSize > kMaxUncompressedSize) return false;
    if (compressed.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    // A reused buffer of this size or more is only cut, not filled again.
    out.resize(static_cast<std::size_t>(uncompressedSize));
    // LZ4_decompress_safe never writes past the capacity and reports a
    // malformed block as a negative count; a short block gives a smaller count.
    const int n = LZ4_decompress_safe(compressed.data(), out.data(), static_cast<int>(compressed.size()),
                                      uncompressedSize);
    return n == uncompressedSize;
}

std::string Lz4Block::Compress(std::string_view plain) {
    if (plain.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) return {};
    const int srcSize = static_cast<int>(plain.size());
    std::string out(static_cast<std::size_t>(LZ4_compressBound(srcSize)), '\0');
    const int n = LZ4_compress_default(plain.data(), out.data(), srcSize, static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

}  // namespace Skarn
