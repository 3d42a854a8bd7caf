#pragma once
// Reading the game's messages out of received frames and out of the payload
// lists of base-protocol messages, for the loopback servers and the tests.
#include <optional>

#include <google/protobuf/repeated_ptr_field.h>

#include "base.pb.h"
#include "realtime/wire/InternalPacket.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace tavor::test::frames {

// The frame is named as a T on the wire.
template <typename T>
bool Is(const Skarn::Network::InternalPacket& frame) {
    return frame.getHeader().DescId() == Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) &&
           frame.getHeader().MsgIndex() == Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor());
}

// The frame's body as a T; none when it does not parse.
template <typename T>
std::optional<T> BodyOf(const Skarn::Network::InternalPacket& frame) {
    T message;
    if (!message.ParseFromString(frame.getBytes())) return std::nullopt;
    return message;
}

// The first payload that carries a T.
template <typename T>
std::optional<T> FromPayloads(
    const google::protobuf::RepeatedPtrField<com::velgrin::skarn::common::protocol::Payload>& payloads) {
    for (const auto& payload : payloads) {
        if (payload.desc_id() != Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) ||
            payload.msg_index() != Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor())) {
            continue;
        }
        T message;
        if (message.ParseFromString(payload.data())) return message;
    }
    return std::nullopt;
}

}  // namespace tavor::test::frames
