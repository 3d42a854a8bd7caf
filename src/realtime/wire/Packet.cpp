#include "realtime/wire/Packet.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

Packet::Packet(const google::protobuf::Message& message)
    : descName_(message.GetDescriptor()->file()->name()),
      msgIndex_(RealtimeProtocols::MessageIndexOf(message.GetDescriptor())),
      buf_(message.SerializeAsString()) {}

Packet::Packet(std::int32_t descId, std::int32_t msgIndex, std::string bytes)
    : descId_(descId), msgIndex_(msgIndex), buf_(std::move(bytes)) {}

Packet::Packet(std::int32_t msgIndex, std::string bytes) : descId_(-1), msgIndex_(msgIndex), buf_(std::move(bytes)) {}

bool Packet::decompress() {
    if (unCompressSize_ <= 0) return true;
    auto plain = Lz4Block::Decompress(buf_, unCompressSize_);
    if (!plain) return false;
    buf_ = std::move(*plain);
    unCompressSize_ = 0;
    return true;
}

int Packet::CompareTo(const Packet& other) const {
    if (priority_ != other.priority_) return priority_ < other.priority_ ? -1 : 1;
    if (index_ != other.index_) return index_ < other.index_ ? -1 : 1;
    return 0;
}

}  // namespace Skarn
