#pragma once
// Conversions between packets and wire `Payload` messages, and the typed
// reader of a packet's body.
//
// Threading: stateless; safe from any thread for packets that thread owns.
#include <optional>
#include <string_view>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/Packet.h"

namespace Skarn {

class PacketHelper {
public:
    using WirePayload = com::velgrin::skarn::common::protocol::Payload;

    static WirePayload ToBasePayload(const Packet& packet);
    // A packet built from a message object gets its desc id from its file's
    // name first (-1 when that file is not registered); one built from bytes
    // keeps the id it was given.
    static std::vector<WirePayload> ToBasePayloads(std::vector<Packet>& packets);

    // Decompresses the packet in place when needed, then parses the body as T.
    // Nothing when the body does not decompress or does not parse as T.
    template <typename T>
    static std::optional<T> GetMessage(Packet& packet) {
        if (!packet.decompress()) return std::nullopt;
        T message;
        if (!Parse(packet.GetBytes(), message)) return std::nullopt;
        return message;
    }

    // Every decode of the library: parses `bytes` into `message` and drops
    // the fields the schema does not know, at every depth, so nothing unknown
    // is ever written back (or logged). False when the bytes do not parse.
    static bool Parse(std::string_view bytes, google::protobuf::Message& message);
};

}  // namespace Skarn
