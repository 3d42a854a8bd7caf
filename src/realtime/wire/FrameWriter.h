#pragma once
// Builds outgoing frames: header length (1 byte), body length (2 bytes,
// big-endian), the wire `Header`, the body.
//
// Threading: stateless; any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base.pb.h"
#include "realtime/wire/FrameSizeException.h"

namespace Skarn::Network {

struct EncodedFrame {
    std::string bytes;
    com::velgrin::skarn::common::protocol::Header header;
    std::int32_t timeout = 0;
    std::int32_t retryCount = 0;
};

class FrameWriter {
public:
    static constexpr std::size_t kMaxHeaderSize = 255;
    static constexpr std::size_t kMaxBodySize = 65535;

    // The frame of one outgoing message. Only the fields the client writes are
    // set; the rest stay at their defaults and are not encoded. Throws
    // `Exceptions::FrameSizeException` when the header or body is too large.
    static EncodedFrame Encode(std::string_view body, std::int32_t descId, std::int32_t msgIndex,
                               std::int32_t serviceId, std::string_view subId, std::int32_t timeout,
                               std::int32_t retryCount, std::int32_t uncompressSize, std::int32_t seq);

    // Appends the frame of any header and body to `out`; throws as above and
    // leaves `out` unchanged then.
    static void AppendFrame(std::string& out, const com::velgrin::skarn::common::protocol::Header& header,
                            std::string_view body);
};

}  // namespace Skarn::Network
