#pragma once
// The ordered list of packets that the library's own messages carry in their
// repeated wire `Payload` fields (authentication, login, room and notice lists).
//
// Threading: owned by one thread at a time, like `Packet`.
#include <cstdint>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>

#include "realtime/wire/Packet.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

class Payload {
public:
    // Name of the generated property through which a message type's
    // descriptor is reached (kept for code that names it).
    static constexpr std::string_view DescriptorPropertyKey = "Descriptor";

    Payload() = default;
    explicit Payload(std::vector<Packet> packets) : payloads(std::move(packets)) {}

    Payload& add(Packet packet) {
        payloads.push_back(std::move(packet));
        return *this;
    }
    Payload& addAll(const std::vector<Packet>& packets) {
        payloads.insert(payloads.end(), packets.begin(), packets.end());
        return *this;
    }

    std::vector<Packet>& values() { return payloads; }
    const std::vector<Packet>& values() const { return payloads; }

    // The first packet carrying a T (its file's id and T's index), or null.
    template <typename T>
    Packet* getPacket() {
        return findPacket(RealtimeProtocols::ProtocolIdOf(T::descriptor()->file()->name()),
                          RealtimeProtocols::MessageIndexOf(T::descriptor()));
    }

    Packet* findPacket(std::int32_t descId, std::int32_t msgIndex);

private:
    std::vector<Packet> payloads;
};

}  // namespace Skarn
