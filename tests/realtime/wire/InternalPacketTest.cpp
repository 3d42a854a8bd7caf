/*
 * Builds received packets from a header and a serialized body, then checks what InternalPacket
 * reads out of the pair. A multi message is parsed, decompressed first if need be, and expanded
 * into one packet per payload plus the reply. The other tests cover the header's error code, the
 * previous service id read from a move message's body, and the header made for a packet that came
 * without one. The helpers build one example message and its expected expansion, so the plain and
 * the compressed path are held to the same result.
 */
#include "realtime/wire/InternalPacket.h"

#include <gtest/gtest.h>

#include "base.pb.h"
#include "realtime/wire/Lz4Block.h"

namespace Skarn::Network {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

proto::Payload WirePayload(int descId, int msgIndex, std::string data, int priority) {
    proto::Payload p;
    p.set_desc_id(descId);
    p.set_msg_index(msgIndex);
    p.set_data(std::move(data));
    p.set_priority(priority);
    return p;
}

// The packet takes its index and desc id from the header, so the two agree as they would for a
// frame off the wire. An uncompressSize of 0 marks the body as plain; any other value used here
// makes it a compressed one.
InternalPacket Received(const proto::Header& header, std::string body, std::int32_t uncompressSize = 0) {
    Packet packet(header.msg_index(), std::move(body));
    packet.SetDescId(header.desc_id());
    packet.setUncompressSize(uncompressSize);
    return InternalPacket(Header(header), std::move(packet));
}

// The pair (-2, 2) names MultiMessage in base.proto. Seq, service id and sub id all differ from
// their defaults, so a check can tell an entry that inherited them from one that did not.
proto::Header MultiHeader() {
    proto::Header h;
    h.set_desc_id(-2);
    h.set_msg_index(2);
    h.set_seq(77);
    h.set_service_id(4);
    h.set_sub_id("sub");
    return h;
}

// Two payloads share priority 5 with a lower one between them, so the expansion has to sort and
// also keep equal priorities in wire order. The reply has priority 0, the lowest, and would come
// first if it were sorted along with the payloads.
proto::MultiMessage ExampleMulti() {
    proto::MultiMessage multi;
    *multi.add_payload() = WirePayload(1, 10, "first-5", 5);
    *multi.add_payload() = WirePayload(1, 11, "only-1", 1);
    *multi.add_payload() = WirePayload(1, 12, "second-5", 5);
    *multi.mutable_reply() = WirePayload(1, 20, "reply", 0);
    return multi;
}

void ExpectExampleExpansion(const std::vector<InternalPacket>& list) {
    // A failed ASSERT leaves only this helper, which is enough to keep the indexing below in
    // range.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].getBytes(), "only-1");
    EXPECT_EQ(list[1].getBytes(), "first-5");
    EXPECT_EQ(list[2].getBytes(), "second-5");
    EXPECT_EQ(list[3].getBytes(), "reply");
    // Covers the three payload entries only. They do not inherit the outer header's seq, service
    // id or sub id; the reply at position 3 does, and is checked on its own.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].Seq(), 0);
        EXPECT_EQ(list[i].ServiceId(), 0);
        EXPECT_EQ(list[i].SubId(), "");
        EXPECT_EQ(list[i].getHeader().DescId(), 1);
    }
    // getIndex is the position in the wire list, not in the sorted one: priorities 5, 1, 5 at
    // positions 0, 1, 2 come out as 1, 0, 2.
    EXPECT_EQ(list[0].getPacket().getIndex(), 1);
    EXPECT_EQ(list[1].getPacket().getIndex(), 0);
    EXPECT_EQ(list[2].getPacket().getIndex(), 2);
    EXPECT_EQ(list[0].getHeader().MsgIndex(), 11);
    EXPECT_EQ(list[3].getHeader().MsgIndex(), 20);
    EXPECT_EQ(list[3].Seq(), 77);
    EXPECT_EQ(list[3].ServiceId(), 4);
    EXPECT_EQ(list[3].SubId(), "sub");
}

TEST(InternalPacketTest, MultiMessageExpandsByPriorityWithReplyLast) {
    auto packet = Received(MultiHeader(), ExampleMulti().SerializeAsString());
    ASSERT_TRUE(packet.isMultiMessage());
    auto list = packet.GetMultiMessages();
    ASSERT_TRUE(list.has_value());
    ExpectExampleExpansion(*list);
}

TEST(InternalPacketTest, CompressedMultiMessageIsDecompressedFirst) {
    const std::string plain = ExampleMulti().SerializeAsString();
    // The size handed over is that of the plain bytes, not of the compressed body.
    auto packet = Received(MultiHeader(), Lz4Block::Compress(plain), static_cast<std::int32_t>(plain.size()));
    auto list = packet.GetMultiMessages();
    ASSERT_TRUE(list.has_value());
    ExpectExampleExpansion(*list);
}

TEST(InternalPacketTest, MultiMessageWithoutReplyOrPayloads) {
    proto::MultiMessage multi;
    *multi.add_payload() = WirePayload(1, 1, "a", 0);
    auto list = Received(MultiHeader(), multi.SerializeAsString()).GetMultiMessages();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    // Without a reply no entry takes the header's seq, so this reads 0 and not 77.
    EXPECT_EQ((*list)[0].Seq(), 0);

    // Zero bytes are a valid message with no fields set, so the result is an empty list and not a
    // failure.
    auto empty = Received(MultiHeader(), "").GetMultiMessages();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(InternalPacketTest, OtherMessagesAndBadBodiesExpandToNothing) {
    proto::Header pong;
    pong.set_desc_id(-2);
    pong.set_msg_index(4);
    // The body would parse as a MultiMessage, but index 4 is Pong, and the header decides. Not
    // being a multi message gives an empty list; nullopt is kept for bodies that cannot be read.
    auto notMulti = Received(pong, ExampleMulti().SerializeAsString()).GetMultiMessages();
    ASSERT_TRUE(notMulti.has_value());
    EXPECT_TRUE(notMulti->empty());

    // A MultiMessage named by another file is not the library's.
    proto::Header game = MultiHeader();
    game.set_desc_id(3);
    EXPECT_FALSE(Received(game, "").isMultiMessage());

    // Field 1 announces 5 bytes and only one follows, so parsing fails.
    EXPECT_FALSE(Received(MultiHeader(), "\x0A\x05\x08").GetMultiMessages().has_value());
    // The size of 500 marks the text as compressed, and it fails in decompression before any
    // parsing.
    EXPECT_FALSE(Received(MultiHeader(), "junk-not-lz4", 500).GetMultiMessages().has_value());
}

TEST(InternalPacketTest, HeaderErrorCodeIsSuccessOnlyForZero) {
    const std::pair<int, Defines::ErrorCode> cases[] = {
        {0, Defines::ErrorCode::SUCCESS},
        {1, Defines::ErrorCode::SYSTEM_ERROR},
        {-1, Defines::ErrorCode::SYSTEM_ERROR},
        {7, Defines::ErrorCode::SYSTEM_ERROR},
    };
    for (const auto& [wire, expected] : cases) {
        // Parsed from bytes, as a received header is: unknown numbers are kept.
        proto::Header source;
        source.set_error_code(static_cast<proto::ErrorCode>(wire));
        proto::Header parsed;
        ASSERT_TRUE(parsed.ParseFromString(source.SerializeAsString()));
        EXPECT_EQ(Header(parsed).GetHeaderErrorCode(), expected) << wire;
    }
}

// The previous service id is field 7 in MoveServiceRes and field 6 in MoveServiceNoti, so the
// message index has to choose the type before the body is read.
TEST(InternalPacketTest, PrevServiceIdComesFromTheMoveMessageBody) {
    proto::MoveServiceRes res;
    res.set_service_id(2);
    res.set_prev_service_id(31);
    proto::MoveServiceNoti noti;
    noti.set_service_id(2);
    noti.set_prev_service_id(17);

    proto::Header h;
    h.set_desc_id(-2);
    h.set_msg_index(42);
    auto resPacket = Received(h, res.SerializeAsString());
    EXPECT_TRUE(resPacket.isMoveService());
    EXPECT_EQ(resPacket.getPrevServiceIdIfMoveService(), 31);

    h.set_msg_index(51);
    auto notiPacket = Received(h, noti.SerializeAsString());
    EXPECT_TRUE(notiPacket.isMoveService());
    EXPECT_EQ(notiPacket.getPrevServiceIdIfMoveService(), 17);

    // Index 52 is Notice. The body still holds a previous service id of 17, but it must not be
    // looked at.
    h.set_msg_index(52);
    auto notice = Received(h, noti.SerializeAsString());
    EXPECT_FALSE(notice.isMoveService());
    EXPECT_EQ(notice.getPrevServiceIdIfMoveService(), -1);

    h.set_msg_index(51);
    // 0x30 is the tag of prev_service_id with its value cut off. A body that cannot be parsed
    // gives -1, the same answer as for a message that is no move.
    EXPECT_EQ(Received(h, "\x30").getPrevServiceIdIfMoveService(), -1);
}

TEST(InternalPacketTest, PacketOnlyConstructorHeaderCarriesIdsOnly) {
    Packet p(-3, 1, "x");
    InternalPacket ip(p);
    EXPECT_EQ(ip.getHeader().DescId(), -3);
    EXPECT_EQ(ip.getHeader().MsgIndex(), 1);
    EXPECT_EQ(ip.Seq(), 0);
    EXPECT_EQ(ip.ServiceId(), 0);
    EXPECT_EQ(ip.SubId(), "");
}

}  // namespace
}  // namespace Skarn::Network
