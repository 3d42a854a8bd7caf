/*
 * Lays out a message as one contiguous byte string. Encode fills the wire header and keeps it
 * beside the bytes, while AppendFrame does the size checks and the layout for any header. Several
 * frames can be appended to the same string one after another.
 */
#include "realtime/wire/FrameWriter.h"

namespace Skarn::Network {

EncodedFrame FrameWriter::Encode(std::string_view body, std::int32_t descId, std::int32_t msgIndex,
                                 std::int32_t serviceId, std::string_view subId, std::int32_t timeout,
                                 std::int32_t retryCount, std::int32_t uncompressSize, std::int32_t seq) {
    EncodedFrame frame;
    auto& h = frame.header;
    h.set_desc_id(descId);
    h.set_msg_index(msgIndex);
    h.set_service_id(serviceId);
    h.set_seq(seq);
    h.set_sub_id(std::string(subId));
    h.set_timeout(timeout);
    h.set_uncompress_size(uncompressSize);
    frame.timeout = timeout;
    // Travels beside the bytes only; unlike the timeout it is not written into the header.
    frame.retryCount = retryCount;
    AppendFrame(frame.bytes, h, body);
    return frame;
}

void FrameWriter::AppendFrame(std::string& out, const com::velgrin::skarn::common::protocol::Header& header,
                              std::string_view body) {
    // This call also caches the sizes that SerializeWithCachedSizesToArray relies on below, so the
    // header must not change in between.
    const std::size_t headerSize = header.ByteSizeLong();
    if (headerSize > kMaxHeaderSize) throw Exceptions::FrameSizeException("PacketSizeOverException");
    if (body.size() > kMaxBodySize) throw Exceptions::FrameSizeException("bodySize over Exception");

    const std::size_t start = out.size();
    out.resize(start + 3 + headerSize);
    auto* p = reinterpret_cast<std::uint8_t*>(out.data() + start);
    p[0] = static_cast<std::uint8_t>(headerSize);
    // High byte first: a body of 300 bytes gives 1 here and 44 in p[2].
    p[1] = static_cast<std::uint8_t>(body.size() >> 8);
    p[2] = static_cast<std::uint8_t>(body.size() & 0xFF);
    header.SerializeWithCachedSizesToArray(p + 3);
    out.append(body.data(), body.size());
}

}  // namespace Skarn::Network
