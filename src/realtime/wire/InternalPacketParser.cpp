/*
 * Cuts a byte stream into frames whatever the sizes of the reads. Receive first completes a frame
 * left over in memStream, then lets Split walk the rest of the chunk in place and stores the
 * incomplete tail for the next call. EmitFrame decodes each whole frame into the queue's free slot
 * and stages it, and a flush makes the staged frames visible to GetMessage. A bad frame goes
 * through Fail instead, and splitting carries on behind it.
 */
#include "realtime/wire/InternalPacketParser.h"

#include "realtime/wire/Lz4Block.h"

namespace Skarn::Network {

namespace {

inline std::size_t FrameSize(const std::uint8_t* p) {
    const std::size_t h = p[0];
    // Prefix bytes 10, 1, 44 mean a 10-byte header and a body of 256 + 44 = 300 bytes, so the
    // frame takes 3 + 10 + 300 = 313 bytes.
    const std::size_t b = (static_cast<std::size_t>(p[1]) << 8) | p[2];
    return InternalPacketParser::kPrefixSize + h + b;
}

std::string MessageOf(const Header::WireHeader& header) {
    return "message " + std::to_string(header.desc_id()) + "/" + std::to_string(header.msg_index()) + " (seq " +
           std::to_string(header.seq()) + ")";
}

}  // namespace

tavor::Result<void> InternalPacketParser::Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    Outcome outcome;
    if (bytes == nullptr || count == 0) return {};
    const std::uint8_t* chunk = bytes + offset;
    // The frames of one read become visible together.
    auto done = [&]() -> tavor::Result<void> {
        msgQueue.Flush();
        if (outcome) return *outcome;
        return {};
    };

    if (memStream.empty()) {
        // Fast path: frame straight from the chunk, keep only the tail.
        const std::size_t used = Split(chunk, count, outcome);
        // Between calls memStream never holds a whole frame, only the start of one; the arithmetic
        // further down depends on this.
        memStream.assign(reinterpret_cast<const char*>(chunk + used), count - used);
        return done();
    }

    // Complete the buffered frame with as few bytes of the chunk as it needs,
    // then frame the rest of the chunk directly.
    std::size_t taken = 0;
    // The frame's size is unknown until all three prefix bytes are here, so only those are topped
    // up first.
    if (memStream.size() < kPrefixSize) {
        const std::size_t need = kPrefixSize - memStream.size();
        const std::size_t n = need < count ? need : count;
        memStream.append(reinterpret_cast<const char*>(chunk), n);
        taken = n;
        if (memStream.size() < kPrefixSize) return done();
    }
    const std::size_t frameSize = FrameSize(reinterpret_cast<const std::uint8_t*>(memStream.data()));
    // Cannot wrap below zero, because the buffer holds less than a whole frame or exactly the
    // prefix. With both lengths 0 the need is 0 and the frame is complete at once.
    const std::size_t need = frameSize - memStream.size();
    const std::size_t avail = count - taken;
    if (avail < need) {
        memStream.append(reinterpret_cast<const char*>(chunk + taken), avail);
        return done();
    }
    memStream.append(reinterpret_cast<const char*>(chunk + taken), need);
    taken += need;
    const auto* frame = reinterpret_cast<const std::uint8_t*>(memStream.data());
    EmitFrame(frame, frame[0], frameSize - kPrefixSize - frame[0], outcome);
    // The frame has been decoded into the queue's slot by now, so nothing still points into this
    // buffer.
    memStream.clear();

    const std::size_t used = Split(chunk + taken, count - taken, outcome);
    memStream.assign(reinterpret_cast<const char*>(chunk + taken + used), count - taken - used);
    return done();
}

std::size_t InternalPacketParser::Split(const std::uint8_t* data, std::size_t size, Outcome& outcome) {
    std::size_t pos = 0;
    while (size - pos >= kPrefixSize) {
        const std::uint8_t* p = data + pos;
        const std::size_t frameSize = FrameSize(p);
        // An incomplete frame is left unconsumed, prefix included, and the caller buffers it from
        // its first byte.
        if (size - pos < frameSize) break;
        EmitFrame(p, p[0], frameSize - kPrefixSize - p[0], outcome);
        pos += frameSize;
    }
    return pos;
}

void InternalPacketParser::EmitFrame(const std::uint8_t* frame, std::size_t headerSize, std::size_t bodySize,
                                     Outcome& outcome) {
    const std::size_t headerAt = frameStart + kPrefixSize;
    const std::size_t bodyAt = headerAt + headerSize;
    // Advanced before any decoding, so a dropped frame still counts and the offsets reported for
    // later frames stay right.
    frameStart = bodyAt + bodySize;

    // The slot may hold anything a consumer left in it: the header is
    // decoded afresh and the packet reset but for its body's buffer.
    InternalPacket& next = msgQueue.Back();
    Header::WireHeader& header = next.getHeader().MutableBaseHeader();
    if (!Header::Parse(std::string_view(reinterpret_cast<const char*>(frame + kPrefixSize), headerSize), header)) {
        Fail(tavor::MakeError(tavor::ResultCode::Malformed,
                              "of " + std::to_string(headerSize) + " bytes does not decode", "header", headerAt),
             outcome);
        // Returning without Stage keeps the half-written slot out of the queue.
        return;
    }
    const char* body = reinterpret_cast<const char*>(frame + kPrefixSize + headerSize);
    std::string& bytes = next.getPacket().ReuseForBody(header.desc_id(), header.msg_index());
    const std::int32_t announced = header.uncompress_size();
    if (announced > 0) {
        // Tested before decompressing, so an oversized announcement costs no decompression work.
        if (announced > Lz4Block::kMaxUncompressedSize) {
            Fail(tavor::MakeError(tavor::ResultCode::OutOfRange,
                                  std::to_string(announced) + " above " + std::to_string(Lz4Block::kMaxUncompressedSize) +
                                      " in the header of " + MessageOf(header),
                                  "uncompress_size", headerAt),
                 outcome);
            return;
        }
        if (!Lz4Block::DecompressInto(std::string_view(body, bodySize), announced, bytes)) {
            Fail(tavor::MakeError(tavor::ResultCode::Malformed,
                                  "of " + MessageOf(header) + " does not decompress to " + std::to_string(announced) +
                                      " bytes",
                                  "body", bodyAt),
                 outcome);
            return;
        }
    } else {
        // Zero and negative announced sizes both land here, and the body is taken as plain bytes.
        bytes.assign(body, bodySize);
    }
    msgQueue.Stage();
}

bool InternalPacketParser::GetMessage(InternalPacket& out) {
    return msgQueue.PopSwap(out, [](InternalPacket& returned) {
        // A packet handed back with a body buffer above the limit is replaced by an empty one, so
        // a single huge message does not pin its memory in the queue.
        if (returned.getBytes().capacity() > kKeptBodyBytes) returned = InternalPacket();
    });
}

void InternalPacketParser::Fail(tavor::ResultError error, Outcome& outcome) {
    // The frames before the error are visible before it.
    msgQueue.Flush();
    // Set before the push, so a thread that has taken an error from the queue also finds
    // HasProtocolError true. Nothing here resets it.
    failed.store(true, std::memory_order_release);
    // Only the first error of the call is kept for the return value. It is copied here because the
    // next line moves the error away.
    if (!outcome) outcome = error;
    errorQueue.Push(std::move(error));
}

}  // namespace Skarn::Network
