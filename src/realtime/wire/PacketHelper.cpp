/*
 * Copies packets into wire messages, settling desc ids on the way for lists, and parses bodies
 * with unknown fields removed.
 */
#include "realtime/wire/PacketHelper.h"

#include <cstddef>
#include <limits>

#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

PacketHelper::WirePayload PacketHelper::ToBasePayload(const Packet& packet) {
    WirePayload wire;
    wire.set_desc_id(packet.GetDescId());
    wire.set_msg_index(packet.GetMsgIndex());
    wire.set_data(packet.GetBytes());
    wire.set_priority(packet.getPriority());
    return wire;
}

bool PacketHelper::Parse(std::string_view bytes, google::protobuf::Message& message) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return false;
    // Parsing keeps unknown fields inside the message, and serializing it would write them out
    // again.
    message.DiscardUnknownFields();
    return true;
}

std::vector<PacketHelper::WirePayload> PacketHelper::ToBasePayloads(std::vector<Packet>& packets) {
    std::vector<WirePayload> out;
    out.reserve(packets.size());
    for (auto& p : packets) {
        // The id is stored in the caller's packet too, replacing whatever it held; this must come
        // before ToBasePayload, which reads it.
        if (p.HasFileDescriptorName()) p.SetDescId(RealtimeProtocols::ProtocolIdOf(p.GetFileDescriptorName()));
        out.push_back(ToBasePayload(p));
    }
    return out;
}

}  // namespace Skarn
