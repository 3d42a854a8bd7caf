/*
 * Builds, resets, decompresses and orders packets. A positive `unCompressSize` is the one mark of
 * a compressed body, so it has to change together with `buf`.
 */
#include "realtime/wire/Packet.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

Packet::Packet(const google::protobuf::Message& message)
    : descName(message.GetDescriptor()->file()->name()),
      msgIndex(RealtimeProtocols::MessageIndexOf(message.GetDescriptor())),
      buf(message.SerializeAsString()) {}

Packet::Packet(std::int32_t descId, std::int32_t msgIndex, std::string bytes)
    : descId(descId), msgIndex(msgIndex), buf(std::move(bytes)) {}

Packet::Packet(std::int32_t msgIndex, std::string bytes) : descId(-1), msgIndex(msgIndex), buf(std::move(bytes)) {}

// The returned body still holds the previous frame's bytes, so the caller must overwrite it and
// set its length before the packet is read.
std::string& Packet::ReuseForBody(std::int32_t descId, std::int32_t msgIndex) {
    // As the (descId, msgIndex, bytes) constructor and the defaults leave them.
    descName.clear();
    this->descId = descId;
    this->msgIndex = msgIndex;
    reqTimeout = 0;
    retryCount = 0;
    unCompressSize = 0;
    priority = 0;
    index = 0;
    serviceId = -1;
    subId.clear();
    return buf;
}

bool Packet::decompress() {
    if (unCompressSize <= 0) return true;
    // Decoding goes to a separate string, so a failure leaves both the body and its size as they
    // were.
    auto plain = Lz4Block::Decompress(buf, unCompressSize);
    if (!plain) return false;
    buf = std::move(*plain);
    // Makes a second call return at the first check instead of decoding plain bytes as a block.
    unCompressSize = 0;
    return true;
}

// Priority 1 with index 5 sorts before priority 2 with index 0; the index only breaks ties.
int Packet::CompareTo(const Packet& other) const {
    if (priority != other.priority) return priority < other.priority ? -1 : 1;
    if (index != other.index) return index < other.index ? -1 : 1;
    return 0;
}

}  // namespace Skarn
