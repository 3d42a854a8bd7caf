// The library's protocol files: their registry ids, message positions and the
// wire encodings that other code relies on.
#include "realtime/wire/RealtimeProtocols.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include "base.pb.h"
#include "internal.pb.h"
#include "realtime/wire/WireBytes.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;
namespace internal = com::velgrin::skarn::internal::protocol;

using Skarn::test::Bytes;

// Checks the registry in both directions. A name or a descriptor leads to an id, with -1 for an
// unknown or empty name; an id and an index lead to a descriptor, with null when there is none.
TEST(RealtimeProtocolsTest, FilesAreRegisteredUnderTheirFixedIds) {
    EXPECT_EQ(RealtimeProtocols::ProtocolIdOf("base.proto"), -2);
    EXPECT_EQ(RealtimeProtocols::ProtocolIdOf("internal.proto"), -3);
    EXPECT_EQ(RealtimeProtocols::ProtocolIdOf(""), -1);
    EXPECT_EQ(RealtimeProtocols::ProtocolIdOf("nothing.proto"), -1);
    EXPECT_EQ(RealtimeProtocols::ProtocolIdOf(proto::Pong::descriptor()), -2);
    EXPECT_EQ(RealtimeProtocols::MessageDescriptor(-3, 1), internal::InternalSocketClose::descriptor());
    // base.proto has 53 messages with indices 0 to 52, so 53 is the first past the end.
    EXPECT_EQ(RealtimeProtocols::MessageDescriptor(-2, 53), nullptr);
    EXPECT_EQ(RealtimeProtocols::MessageDescriptor(-2, -1), nullptr);
}

// A message is named on the wire by its position in the file, so inserting, removing or moving one
// in base.proto renumbers those after it and breaks peers that use the old positions.
TEST(RealtimeProtocolsTest, MessagePositionsAreTheWireIndices) {
    const auto* file = proto::Header::descriptor()->file();
    EXPECT_EQ(file->package(), "com.velgrin.skarn.common.protocol");
    ASSERT_EQ(file->message_type_count(), 53);
    EXPECT_EQ(file->enum_type_count(), 21);
    // Anchors are spread over the file from the first message to the last, so a shift anywhere
    // moves at least one of them.
    const std::pair<int, const char*> anchors[] = {
        {0, "Header"},         {1, "Payload"},          {2, "MultiMessage"},    {3, "Ping"},
        {4, "Pong"},           {7, "AuthenticationReq"}, {13, "ReconnectReq"},   {18, "SnapshotRes"},
        {19, "CreateRoomReq"}, {36, "MatchUserTimeout"}, {42, "MoveServiceRes"}, {46, "GetChannelInfoRes"},
        {47, "ForceLogoutNoti"}, {48, "ForceCloseNoti"}, {51, "MoveServiceNoti"}, {52, "Notice"},
    };
    for (const auto& [index, name] : anchors) {
        // The descriptor is used without a null check; the count asserted above covers every index
        // in the table.
        EXPECT_EQ(RealtimeProtocols::MessageDescriptor(-2, index)->name(), name) << index;
    }
    EXPECT_EQ(RealtimeProtocols::MessageIndexOf(internal::InternalConnect::descriptor()), 0);
    // Map entries are nested and have no wire index.
    EXPECT_EQ(RealtimeProtocols::MessageIndexOf(proto::AuthenticationRes::descriptor()->nested_type(0)), -1);
}

TEST(RealtimeProtocolsTest, HandWrittenEncodings) {
    proto::Header multi;
    multi.set_desc_id(-2);
    multi.set_msg_index(2);
    // A negative int32 is sign-extended to 64 bits before it is written, so -2 takes ten varint
    // bytes, FE to 01. The message is 13 bytes long: tag, ten bytes, tag, index.
    EXPECT_EQ(multi.SerializeAsString(),
              Bytes({0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x10, 0x02}));

    proto::MatchUserCancelRes cancel;
    cancel.set_result_code(proto::MATCH_USER_CANCEL_FAIL_MATCH_UNKNOWN_ERROR);
    EXPECT_EQ(cancel.SerializeAsString(), Bytes({0x08, 0x04}));

    proto::CreateRoomRes created;
    created.set_room_id("ab");
    EXPECT_EQ(created.SerializeAsString(), Bytes({0x12, 0x02, 'a', 'b'}));

    proto::MoveServiceRes res;
    res.set_result_code(proto::MOVE_SERVICE_FAIL_CONTENT);
    res.set_service_id(2);
    res.set_channel_id("c");
    res.set_user_type("u");
    // The added entries stay empty, yet each is written as a tag and a zero length: 2A 00 and 32
    // 00.
    res.add_payload_channel();
    res.add_payload_service();
    res.set_prev_service_id(9);
    EXPECT_EQ(res.SerializeAsString(), Bytes({0x08, 0x01, 0x10, 0x02, 0x1A, 0x01, 'c', 0x22, 0x01, 'u', 0x2A, 0x00,
                                              0x32, 0x00, 0x38, 0x09}));

    proto::MoveServiceNoti noti;
    noti.set_service_id(2);
    noti.set_prev_service_id(9);
    // prev_service_id has tag 30 here, field 6, and tag 38 in MoveServiceRes, field 7, so neither
    // body can be read with the other's type.
    EXPECT_EQ(noti.SerializeAsString(), Bytes({0x08, 0x02, 0x30, 0x09}));

    internal::InternalConnect connect;
    connect.set_result(true);
    EXPECT_EQ(connect.SerializeAsString(), Bytes({0x08, 0x01}));

    proto::MultiMessage emptyReply;
    // Called only for its side effect: it marks the reply as present. An empty reply is then
    // written as 12 00 and is still present after parsing, which keeps it apart from no reply at
    // all.
    emptyReply.mutable_reply();
    EXPECT_EQ(emptyReply.SerializeAsString(), Bytes({0x12, 0x00}));
    proto::MultiMessage back;
    ASSERT_TRUE(back.ParseFromString(emptyReply.SerializeAsString()));
    EXPECT_TRUE(back.has_reply());
}

TEST(RealtimeProtocolsTest, UnknownFieldsAndRepeatedKeysDecodeAsTheSchemaSays) {
    // LoginRes field 2 (unused) is skipped; result_code 1 survives.
    proto::LoginRes login;
    ASSERT_TRUE(login.ParseFromString(Bytes({0x08, 0x01, 0x10, 0x05})));
    EXPECT_EQ(login.result_code(), 1);

    // service_ids {"g": 1}, then {"g": 2}: the later wins.
    proto::AuthenticationRes auth;
    // Each map entry is an embedded message of 5 bytes: key 0A 01 'g', then value 10 01 or 10 02.
    ASSERT_TRUE(auth.ParseFromString(Bytes({0x2A, 0x05, 0x0A, 0x01, 'g', 0x10, 0x01,
                                            0x2A, 0x05, 0x0A, 0x01, 'g', 0x10, 0x02})));
    ASSERT_EQ(auth.service_ids().size(), 1u);
    EXPECT_EQ(auth.service_ids().at("g"), 2);

    // CreateRoomReq payload entries before and after room_type keep read order.
    proto::CreateRoomReq req;
    // The entries 12 02 10 01 and 12 02 10 02 have the room type between them. A repeated field
    // need not be contiguous on the wire.
    ASSERT_TRUE(req.ParseFromString(Bytes({0x12, 0x02, 0x10, 0x01, 0x0A, 0x01, 'r', 0x12, 0x02, 0x10, 0x02})));
    ASSERT_EQ(req.payload_size(), 2);
    EXPECT_EQ(req.payload(0).msg_index(), 1);
    EXPECT_EQ(req.payload(1).msg_index(), 2);
    EXPECT_EQ(req.room_type(), "r");
}

}  // namespace
}  // namespace Skarn
