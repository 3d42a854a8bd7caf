#pragma once
// Wrapper around a frame's wire `Header`: built from (desc id, msg index) for
// outgoing and synthesized messages, or around a header decoded from a frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "base.pb.h"
#include "realtime/ErrorCode.h"

namespace Skarn::Network {

class Header {
public:
    using WireHeader = com::velgrin::skarn::common::protocol::Header;

    Header() = default;
    Header(std::int32_t descId, std::int32_t msgIndex);
    explicit Header(WireHeader header) : baseHeader(std::move(header)) {}

    // Decodes a frame's header bytes into `out` exactly as PacketHelper::Parse
    // does (fields the schema does not know dropped; false when the bytes do
    // not parse). A header of known fields with one-byte tags, varints of at
    // most ten bytes and an ASCII `sub_id` of under 128 bytes, which is what
    // peers send, is read directly; anything else takes the general parser.
    static bool Parse(std::string_view bytes, WireHeader& out);

    const WireHeader& BaseHeader() const { return baseHeader; }
    WireHeader& MutableBaseHeader() { return baseHeader; }
    std::int32_t DescId() const { return baseHeader.desc_id(); }
    std::int32_t MsgIndex() const { return baseHeader.msg_index(); }
    std::int32_t Seq() const { return baseHeader.seq(); }
    std::int32_t ServiceId() const { return baseHeader.service_id(); }
    const std::string& SubId() const { return baseHeader.sub_id(); }

    // (-2, index of MultiMessage).
    bool isMultiMessage() const;
    // 0 is SUCCESS; every other value, -1 included, is SYSTEM_ERROR.
    Defines::ErrorCode GetHeaderErrorCode() const;

private:
    WireHeader baseHeader;
};

}  // namespace Skarn::Network
