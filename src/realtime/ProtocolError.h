#pragma once
// A received frame that cannot be taken as a message. The connection answers
// any of these by closing; the splitter itself never throws on received bytes.
#include <cstdint>
#include <string>

namespace Skarn {

enum class ProtocolErrorKind {
    // The header bytes are not a valid wire `Header`.
    HeaderUndecodable,
    // The header announces an uncompressed size over the cap.
    UncompressedSizeOverLimit,
    // The LZ4 body does not decode to exactly the announced size.
    BodyUndecodable,
};

struct ProtocolError {
    ProtocolErrorKind kind = ProtocolErrorKind::HeaderUndecodable;
    std::string message;
    // Header fields when the header decoded; -1 otherwise.
    std::int32_t descId = -1;
    std::int32_t msgIndex = -1;
    std::int32_t seq = -1;
};

}  // namespace Skarn
