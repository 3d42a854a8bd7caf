/*
 * Classifies a message by its header's desc id and message index, and decodes the body only once
 * those match. Move-service messages yield the previous service id, and a MultiMessage is unpacked
 * into separate packets, each with a header of its own. The header decides the type, so it has to
 * agree with the packet it is paired with.
 */
#include "realtime/wire/InternalPacket.h"

#include <algorithm>

#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/PayloadHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;

// The header member is declared first and so initialized first; it reads the ids before the packet
// is moved from.
InternalPacket::InternalPacket(Packet packet)
    : header(packet.GetDescId(), packet.GetMsgIndex()), packet(std::move(packet)) {}

bool InternalPacket::isMoveService() const {
    if (header.DescId() != RealtimeProtocols::kBaseProtoId) return false;
    const auto index = header.MsgIndex();
    return index == RealtimeProtocols::MessageIndexOf(proto::MoveServiceRes::descriptor()) ||
           index == RealtimeProtocols::MessageIndexOf(proto::MoveServiceNoti::descriptor());
}

std::int32_t InternalPacket::getPrevServiceIdIfMoveService() {
    if (!isMoveService()) return -1;
    if (header.MsgIndex() == RealtimeProtocols::MessageIndexOf(proto::MoveServiceRes::descriptor())) {
        auto res = PacketHelper::GetMessage<proto::MoveServiceRes>(packet);
        return res ? res->prev_service_id() : -1;
    }
    auto noti = PacketHelper::GetMessage<proto::MoveServiceNoti>(packet);
    return noti ? noti->prev_service_id() : -1;
}

std::optional<std::vector<InternalPacket>> InternalPacket::GetMultiMessages() {
    // An empty vector means "not a MultiMessage", while nullopt means the body could not be read;
    // callers must keep the two apart.
    std::vector<InternalPacket> out;
    if (!isMultiMessage()) return out;
    auto multi = PacketHelper::GetMessage<proto::MultiMessage>(packet);
    if (!multi) return std::nullopt;

    auto packets = PayloadHelper::ToPackets(multi->payload());
    std::sort(packets.begin(), packets.end(), [](const Packet& a, const Packet& b) { return a.CompareTo(b) < 0; });
    out.reserve(packets.size() + 1);
    for (auto& p : packets) out.emplace_back(std::move(p));

    // Appended after the sort, so the reply stays last whatever its priority. Of the unpacked
    // messages only the reply takes over the outer seq, service id and sub id; the others keep the
    // defaults.
    if (multi->has_reply()) {
        Packet reply = PayloadHelper::ToPacket(multi->reply());
        Header replyHeader(reply.GetDescId(), reply.GetMsgIndex());
        auto& wire = replyHeader.MutableBaseHeader();
        wire.set_seq(header.Seq());
        wire.set_service_id(header.ServiceId());
        wire.set_sub_id(header.SubId());
        out.emplace_back(std::move(replyHeader), std::move(reply));
    }
    return out;
}

}  // namespace Skarn::Network
