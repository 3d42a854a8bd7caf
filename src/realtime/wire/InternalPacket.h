#pragma once
// A received or synthesized message on its way through the library: the frame
// header (wrapped) and the packet.
//
// Threading: a plain value, built by the frame splitter and owned by one
// thread at a time; never shared.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "realtime/wire/Header.h"
#include "realtime/wire/Packet.h"

namespace Skarn::Network {

class InternalPacket {
public:
    InternalPacket() = default;
    // Header holds only the packet's desc id and msg index (seq 0, service 0, sub "").
    explicit InternalPacket(Packet packet);
    InternalPacket(Header header, Packet packet) : header(std::move(header)), packet(std::move(packet)) {}

    std::int32_t Seq() const { return header.Seq(); }
    std::int32_t ServiceId() const { return header.ServiceId(); }
    const std::string& SubId() const { return header.SubId(); }
    const Header& getHeader() const { return header; }
    Header& getHeader() { return header; }
    const Packet& getPacket() const { return packet; }
    Packet& getPacket() { return packet; }
    const std::string& getBytes() const { return packet.GetBytes(); }

    bool isMultiMessage() const { return header.isMultiMessage(); }
    // (-2, MoveServiceRes) or (-2, MoveServiceNoti).
    bool isMoveService() const;
    // The body's `prev_service_id` for a move-service message; -1 for any
    // other message and for a body that does not parse.
    std::int32_t getPrevServiceIdIfMoveService();
    Defines::ErrorCode GetHeaderErrorCode() const { return header.GetHeaderErrorCode(); }

    // The messages a MultiMessage carries, ascending priority (ties in list
    // order), then its reply last carrying this frame's seq, service id and
    // sub id. Empty for any other message; nothing when the body does not
    // decompress or does not parse.
    std::optional<std::vector<InternalPacket>> GetMultiMessages();

    // Exchanges both parts without copying either (queues reuse packets).
    friend void swap(InternalPacket& a, InternalPacket& b) noexcept {
        a.header.MutableBaseHeader().Swap(&b.header.MutableBaseHeader());
        swap(a.packet, b.packet);
    }

private:
    Header header;
    Packet packet;
};

}  // namespace Skarn::Network
