#pragma once
// The receive-side frame splitter.
//
// A frame is: header length H (1 byte), body length B (2 bytes, big-endian),
// H bytes of wire `Header`, B bytes of body (an LZ4 block when the header's
// `uncompress_size` > 0). Frames follow each other with no separator.
//
// Threading:
// - `Receive` runs on one thread at a time (in the library, the pump thread,
//   as it applies the socket's received bytes); the byte buffer is touched by
//   that thread alone.
// - Finished frames go to `msgQueue`, a mutex-guarded FIFO (RecyclingQueue)
//   that `GetMessage` may drain on another thread (a test peer's). The
//   frames one `Receive` completes become visible together, under one lock,
//   before it returns (or before a protocol error of that call is queued, for
//   the frames ahead of it). Protocol errors go to a second mutex-guarded
//   FIFO drained by `GetProtocolError`.
//
// Buffers: a frame is decoded straight from the received chunk into the
// queue's free slot (only a frame cut across reads is gathered first), and
// what a consumer hands back to `GetMessage` is reused for a later frame, so
// a consumer that reads every frame into the same packet costs the stream no
// allocation per frame.
// - Nothing calls back: `Receive` returns before any consumer sees the frame.
//
// Received bytes never throw and never stall the stream: a frame whose header
// does not decode, whose announced uncompressed size exceeds the cap, or whose
// LZ4 body does not decode to exactly that size is dropped (its length prefix
// still says where the next frame begins) and reported as a protocol error, a
// `tavor::ResultError` (see below), on which the connection closes.
// Compressed bodies are decompressed here, so a corrupt one is caught at
// receipt; queued packets carry plain bodies.
//
// A protocol error names the field that failed ("header", "uncompress_size",
// "body"), says what failed (with the message's file id, index and seq once
// the header decoded) and gives the offset, counted from the first byte this
// parser received, where the failing part of the frame starts. Its code is
// `Malformed` for bytes that do not decode, `OutOfRange` for a size over the
// cap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundation/Result.h"
#include "realtime/queue/ConcurrentQueue.h"
#include "realtime/queue/RecyclingQueue.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Network {

class InternalPacketParser {
public:
    static constexpr std::size_t kPrefixSize = 3;

    InternalPacketParser() = default;
    InternalPacketParser(const InternalPacketParser&) = delete;
    InternalPacketParser& operator=(const InternalPacketParser&) = delete;

    // Appends bytes[offset, offset + count) and splits every frame
    // completed by them. The first frame of this chunk that is a protocol
    // error comes back as the error (the frames before and after it are still
    // queued, and every error is queued too).
    tavor::Result<void> Receive(const std::uint8_t* bytes, std::size_t offset, std::size_t count);
    tavor::Result<void> Receive(std::span<const std::uint8_t> bytes) { return Receive(bytes.data(), 0, bytes.size()); }

    // Bodies of up to this many bytes are kept for reuse (at most
    // RecyclingQueue::kKeptSlots of them once the queue drains).
    static constexpr std::size_t kKeptBodyBytes = 16 * 1024;

    // Takes the oldest finished frame; false, with `out` untouched, when there
    // is none. What `out` held before is kept for a later frame.
    bool GetMessage(InternalPacket& out);
    // Takes the oldest protocol error; false when there is none.
    bool GetProtocolError(tavor::ResultError& out) { return errorQueue.TryPop(out); }
    // Any thread. True once any protocol error has been seen.
    bool HasProtocolError() const { return failed.load(std::memory_order_acquire); }

    // Any thread: queued frames not yet taken.
    std::size_t PendingMessages() const { return msgQueue.Size(); }
    // The receiving thread: bytes held of an incomplete frame.
    std::size_t BufferedBytes() const { return memStream.size(); }

private:
    // The first protocol error of one `Receive` call.
    using Outcome = std::optional<tavor::ResultError>;

    // Splits frames from data[0, size); returns the number of bytes consumed.
    std::size_t Split(const std::uint8_t* data, std::size_t size, Outcome& outcome);
    void EmitFrame(const std::uint8_t* frame, std::size_t headerSize, std::size_t bodySize, Outcome& outcome);
    void Fail(tavor::ResultError error, Outcome& outcome);

    std::string memStream;
    // Stream offset of the next frame to be split (bytes of whole frames so far).
    std::size_t frameStart = 0;
    RecyclingQueue<InternalPacket> msgQueue;
    ConcurrentQueue<tavor::ResultError> errorQueue;
    std::atomic<bool> failed{false};
};

}  // namespace Skarn::Network
