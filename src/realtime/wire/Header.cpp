#include "realtime/wire/Header.h"

#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;

namespace {

// A varint of at most ten bytes; null when it runs past `end` or longer.
// Bits past 64 are dropped, as the general parser drops them.
inline const std::uint8_t* ReadVarint(const std::uint8_t* p, const std::uint8_t* end, std::uint64_t& value) {
    std::uint64_t v = 0;
    for (unsigned shift = 0; shift < 70; shift += 7) {
        if (p == end) return nullptr;
        const std::uint64_t b = *p++;
        v |= (b & 0x7F) << shift;
        if (b < 0x80) {
            value = v;
            return p;
        }
    }
    return nullptr;
}

// int32 and enum fields keep the low 32 bits of their varint.
inline std::int32_t Low32(std::uint64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// A varint whose first byte ends it is the common case and read inline.
inline const std::uint8_t* ReadVarintFast(const std::uint8_t* p, const std::uint8_t* end, std::uint64_t& value) {
    if (p != end && *p < 0x80) {
        value = *p;
        return p + 1;
    }
    return ReadVarint(p, end, value);
}

constexpr std::uint8_t kSubIdTag = (4 << 3) | 2;  // length-delimited

// Reads the sub id at p (just past its tag) into `out`; null for what the
// general parser must decide.
const std::uint8_t* ReadSubId(const std::uint8_t* p, const std::uint8_t* end, Header::WireHeader& out) {
    if (p == end || *p >= 0x80) return nullptr;
    const std::size_t length = *p++;
    if (length > static_cast<std::size_t>(end - p)) return nullptr;
    for (std::size_t i = 0; i < length; ++i) {
        if (p[i] >= 0x80) return nullptr;  // UTF-8 checks are the general parser's
    }
    out.mutable_sub_id()->assign(reinterpret_cast<const char*>(p), length);
    return p + length;
}

// Stores varint field `field` (1 to 10 but 4).
inline void SetVarintField(std::int32_t field, std::uint64_t v, Header::WireHeader& out) {
    switch (field) {
        case 1: out.set_desc_id(Low32(v)); break;
        case 2: out.set_msg_index(Low32(v)); break;
        case 3: out.set_service_id(Low32(v)); break;
        case 5: out.set_seq(Low32(v)); break;
        case 6: out.set_timeout(Low32(v)); break;
        case 7: out.set_uncompress_size(Low32(v)); break;
        case 8: out.set_error_code(static_cast<proto::ErrorCode>(Low32(v))); break;
        case 9: out.set_target_type(static_cast<proto::TargetType>(Low32(v))); break;
        default: out.set_stream_out_timestamp(static_cast<std::int64_t>(v)); break;  // 10
    }
}

// The direct read; false (with `out` partly written) for anything it does
// not take, which the general parser then decides.
bool ParseKnownFields(std::string_view bytes, Header::WireHeader& out) {
    out.Clear();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    // Encoders write fields in number order, each once: taken in that order
    // with a predictable test per field; whatever follows (fields out of
    // order or repeated, where the last one wins) takes the loop below,
    // which reads the same way.
    for (std::int32_t field = 1; field <= 10 && p != end; ++field) {
        if (field == 4) {
            if (*p != kSubIdTag) continue;
            if (!(p = ReadSubId(p + 1, end, out))) return false;
            continue;
        }
        if (*p != static_cast<std::uint8_t>(field << 3)) continue;
        std::uint64_t v = 0;
        if (!(p = ReadVarintFast(p + 1, end, v))) return false;
        SetVarintField(field, v, out);
    }
    while (p != end) {
        const std::uint8_t tag = *p++;
        if (tag == kSubIdTag) {
            if (!(p = ReadSubId(p, end, out))) return false;
            continue;
        }
        // Every other known field is a varint; field 0, sub_id as a varint,
        // unknown fields and tags over one byte are the general parser's.
        const std::int32_t field = tag >> 3;
        if ((tag & 7) != 0 || field < 1 || field > 10 || field == 4) return false;
        std::uint64_t v = 0;
        if (!(p = ReadVarintFast(p, end, v))) return false;
        SetVarintField(field, v, out);
    }
    return true;
}

}  // namespace

bool Header::Parse(std::string_view bytes, WireHeader& out) {
    return ParseKnownFields(bytes, out) || PacketHelper::Parse(bytes, out);
}

Header::Header(std::int32_t descId, std::int32_t msgIndex) {
    baseHeader.set_desc_id(descId);
    baseHeader.set_msg_index(msgIndex);
}

bool Header::isMultiMessage() const {
    return DescId() == RealtimeProtocols::kBaseProtoId &&
           MsgIndex() == RealtimeProtocols::MessageIndexOf(proto::MultiMessage::descriptor());
}

Defines::ErrorCode Header::GetHeaderErrorCode() const {
    return baseHeader.error_code() == 0 ? Defines::ErrorCode::SUCCESS : Defines::ErrorCode::SYSTEM_ERROR;
}

}  // namespace Skarn::Network
