/*
 * Checks the two directions of PacketHelper: GetMessage turns a packet's body into a typed
 * message, and ToBasePayloads turns packets into wire payloads. Both may change the packet they
 * are given: a successful GetMessage leaves a compressed body decompressed, and ToBasePayloads
 * stores the id it resolved. Failures come back as an empty optional.
 */
#include "realtime/wire/PacketHelper.h"

#include <gtest/gtest.h>

#include "User.pb.h"
#include "base.pb.h"
#include "internal.pb.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/WireBytes.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;
namespace internal = com::velgrin::skarn::internal::protocol;
namespace game = com::ostrum::brisa::kvend::common::model::protocol;

using Skarn::test::Bytes;

// Fields the schema does not know are read past and not kept, also inside
// embedded messages, so writing the message again leaves them out.
TEST(PacketHelperTest, GetMessageDropsUnknownFieldsAtEveryDepth) {
    // LoginRes {result_code: 1, field 2: 5 (unused), payload [{msg_index: 4, field 9: 7}]}.
    Packet packet(-2, 10, Bytes({0x08, 0x01, 0x10, 0x05, 0x1A, 0x04, 0x10, 0x04, 0x48, 0x07}));
    auto login = PacketHelper::GetMessage<proto::LoginRes>(packet);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->result_code(), 1);
    ASSERT_EQ(login->payload_size(), 1);
    EXPECT_EQ(login->payload(0).msg_index(), 4);
    // The outer 10 05 and the inner 48 07 are gone, so the embedded payload's length drops from 4
    // to 2.
    EXPECT_EQ(login->SerializeAsString(), Bytes({0x08, 0x01, 0x1A, 0x02, 0x10, 0x04}));
}

// An id comes from the file name where the packet has one, an explicit id is kept, and a packet
// with neither goes out as -1.
TEST(PacketHelperTest, ToBasePayloadsResolvesIdsFromFileNames) {
    std::vector<Packet> packets;
    packets.emplace_back(internal::InternalSocketClose());  // internal.proto
    packets.emplace_back(proto::Ping());                    // base.proto
    packets.emplace_back(7, "raw");                         // no file name
    packets.emplace_back(12, 3, "given");                   // explicit id, no file name
    packets[1].setPriority(9);

    auto wires = PacketHelper::ToBasePayloads(packets);
    ASSERT_EQ(wires.size(), 4u);
    EXPECT_EQ(wires[0].desc_id(), -3);
    EXPECT_EQ(wires[0].msg_index(), 1);
    EXPECT_EQ(wires[1].desc_id(), -2);
    EXPECT_EQ(wires[1].msg_index(), 3);
    EXPECT_EQ(wires[1].priority(), 9);
    EXPECT_EQ(wires[2].desc_id(), -1);
    EXPECT_EQ(wires[2].data(), "raw");
    EXPECT_EQ(wires[3].desc_id(), 12);
    // The resolved id is written back into the source packet, which is why the vector is not
    // const. A packet built from a message holds 0 until then.
    EXPECT_EQ(packets[0].GetDescId(), -3);
}

// A game message is named by its file's registered id and its index there; a
// message without fields travels as the pair alone.
TEST(PacketHelperTest, GameMessagesTakeTheIdOfTheirFile) {
    // Has to run before the conversion, since the registry answers -1 for a file name it does not
    // know.
    tavor::RegisterGameProtocols();
    std::vector<Packet> packets;
    packets.emplace_back(game::ScoutReqResult());
    game::NetworkSigS closed;
    closed.set_error(game::UNDER_MAINTENANCE);
    packets.emplace_back(closed);

    auto wires = PacketHelper::ToBasePayloads(packets);
    ASSERT_EQ(wires.size(), 2u);
    EXPECT_EQ(wires[0].desc_id(), 13);
    EXPECT_EQ(wires[0].msg_index(), 69);
    EXPECT_EQ(wires[0].data(), "");
    EXPECT_EQ(wires[1].desc_id(), 13);
    EXPECT_EQ(wires[1].msg_index(), 61);
    // Tag 08 is field 1, and the varint D0 0F is 0x50 + 0x0F * 128 = 2000, the number of
    // UNDER_MAINTENANCE. A literal is enough here because it holds no zero byte, which would end
    // the string early.
    EXPECT_EQ(wires[1].data(), std::string("\x08\xD0\x0F"));
}

TEST(PacketHelperTest, GetMessageDecompressesOnceAndRejectsBadBodies) {
    proto::Notice notice;
    notice.set_message(std::string(400, 'n'));
    const std::string plain = notice.SerializeAsString();

    Packet packed(-2, 52, Lz4Block::Compress(plain));
    packed.setUncompressSize(static_cast<std::int32_t>(plain.size()));
    // Decompresses in place: the packet then holds the plain bytes and no longer counts as
    // compressed. Without clearing that mark the second call would try to decompress plain bytes.
    auto first = PacketHelper::GetMessage<proto::Notice>(packed);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->message(), notice.message());
    EXPECT_FALSE(packed.isCompress());
    EXPECT_EQ(packed.GetBytes(), plain);
    auto second = PacketHelper::GetMessage<proto::Notice>(packed);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->message(), notice.message());

    // One byte more than the block really yields. The stated size has to match exactly, and a
    // refused packet keeps its compressed body and size.
    Packet wrongSize(-2, 52, Lz4Block::Compress(plain));
    wrongSize.setUncompressSize(static_cast<std::int32_t>(plain.size() + 1));
    EXPECT_FALSE(PacketHelper::GetMessage<proto::Notice>(wrongSize).has_value());
    EXPECT_TRUE(wrongSize.isCompress());  // left as it was

    // Not compressed, so this one fails in parsing: the length in front of the text still promises
    // 400 letters, and only a few are left.
    Packet truncated(-2, 52, plain.substr(0, 10));
    EXPECT_FALSE(PacketHelper::GetMessage<proto::Notice>(truncated).has_value());
}

}  // namespace
}  // namespace Skarn
