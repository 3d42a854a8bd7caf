#pragma once
// Wrapper around a frame's wire `Header`: built from (desc id, msg index) for
// outgoing and synthesized messages, or around a header decoded from a frame.
#include <cstdint>
#include <string>

#include "base.pb.h"
#include "realtime/ErrorCode.h"

namespace Skarn::Network {

class Header {
public:
    using WireHeader = com::velgrin::skarn::common::protocol::Header;

    Header() = default;
    Header(std::int32_t descId, std::int32_t msgIndex);
    explicit Header(WireHeader header) : baseHeader(std::move(header)) {}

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
