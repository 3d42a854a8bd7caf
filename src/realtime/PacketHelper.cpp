/*
 * Copies packets into wire payload messages, one at a time or as a list that keeps its order.
 */
#include "realtime/PacketHelper.h"

#include "realtime/RealtimeProtocols.h"

namespace Skarn {

PacketHelper::WirePayload PacketHelper::ToBasePayload(const Packet& packet) {
    WirePayload wire;
    wire.set_desc_id(packet.GetDescId());
    wire.set_msg_index(packet.GetMsgIndex());
    wire.set_data(packet.GetBytes());
    wire.set_priority(packet.getPriority());
    return wire;
}

std::vector<PacketHelper::WirePayload> PacketHelper::ToBasePayloads(std::vector<Packet>& packets) {
    std::vector<WirePayload> out;
    out.reserve(packets.size());
    for (auto& p : packets) {
        // Must come before the copy, which takes the id the packet holds at that moment. The id is
        // written into the caller's packet, hence the non-const vector.
        if (p.HasFileDescriptorName()) p.SetDescId(RealtimeProtocols::ProtocolIdOf(p.GetFileDescriptorName()));
        out.push_back(ToBasePayload(p));
    }
    return out;
}

}  // namespace Skarn
