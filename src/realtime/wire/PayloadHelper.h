#pragma once
// Conversions between a `Skarn::Payload` and the repeated wire `Payload`
// fields, and the typed reader of one embedded message.
//
// Threading: stateless; safe from any thread for data that thread owns.
#include <optional>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/Payload.h"

namespace Skarn {

class PayloadHelper {
public:
    using WirePayload = com::velgrin::skarn::common::protocol::Payload;
    using WirePayloads = google::protobuf::RepeatedPtrField<WirePayload>;

    static std::vector<WirePayload> ToBasePayloads(Payload& payload);
    // Appends the payload's packets to a repeated wire field, in order.
    static void AppendTo(Payload& payload, WirePayloads& field);

    // Embedded payloads are never compressed one by one: `unCompressSize` 0.
    static Packet ToPacket(const WirePayload& wire);
    // In order; each packet's `index` is its 0-based position.
    static std::vector<Packet> ToPackets(const WirePayloads& wires);
    static Payload ToSkarnPayload(const WirePayloads& wires);

    // The first embedded T, parsed; nothing when there is none or it does not parse.
    template <typename T>
    static std::optional<T> GetMessage(Payload& payload) {
        Packet* packet = payload.getPacket<T>();
        if (packet == nullptr) return std::nullopt;
        return PacketHelper::GetMessage<T>(*packet);
    }
};

}  // namespace Skarn
