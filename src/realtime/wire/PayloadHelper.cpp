/*
 * Carries lists of packets to and from repeated wire fields, leaving the outgoing id lookup to
 * PacketHelper; that lookup updates the packets, hence the non-const payload.
 */
#include "realtime/wire/PayloadHelper.h"

namespace Skarn {

std::vector<PayloadHelper::WirePayload> PayloadHelper::ToBasePayloads(Payload& payload) {
    return PacketHelper::ToBasePayloads(payload.values());
}

void PayloadHelper::AppendTo(Payload& payload, WirePayloads& field) {
    // Elements already in the field stay, and the new ones follow them.
    for (auto& wire : ToBasePayloads(payload)) *field.Add() = std::move(wire);
}

Packet PayloadHelper::ToPacket(const WirePayload& wire) {
    Packet packet(wire.desc_id(), wire.msg_index(), wire.data());
    packet.setPriority(wire.priority());
    return packet;
}

std::vector<Packet> PayloadHelper::ToPackets(const WirePayloads& wires) {
    std::vector<Packet> out;
    out.reserve(static_cast<std::size_t>(wires.size()));
    // The position lets Packet::CompareTo keep wire order among packets of equal priority.
    for (int i = 0; i < wires.size(); ++i) out.push_back(ToPacket(wires.Get(i)).setIndex(i));
    return out;
}

Payload PayloadHelper::ToSkarnPayload(const WirePayloads& wires) {
    return Payload(ToPackets(wires));
}

}  // namespace Skarn
