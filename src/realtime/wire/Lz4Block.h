#pragma once
// LZ4 block bodies of received frames. The announced uncompressed size comes
// from the peer, so it is capped before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skarn {

class Lz4Block {
public:
    // Largest uncompressed body a frame may announce (16 MiB).
    static constexpr std::int32_t kMaxUncompressedSize = 16 * 1024 * 1024;

    // The block decompression of `compressed` when it yields exactly
    // `uncompressedSize` bytes; nothing when the size is out of (0, cap], the
    // block is malformed or it decodes to any other length.
    static std::optional<std::string> Decompress(std::string_view compressed, std::int32_t uncompressedSize);

    // The same decompression into `out`, whose buffer is reused: true with
    // `out` holding exactly the `uncompressedSize` bytes; false, with `out`'s
    // content unspecified, wherever `Decompress` gives nothing.
    static bool DecompressInto(std::string_view compressed, std::int32_t uncompressedSize, std::string& out);

    // Block compression (the client never compresses what it sends; used by
    // test peers, fixtures and benchmarks).
    static std::string Compress(std::string_view plain);
};

}  // namespace Skarn
