/*
 * Checks the way from repeated wire payloads to a Payload and back, and the search for a message
 * by its type. Order is kept in both directions, and each packet remembers its wire position.
 */
#include "realtime/wire/PayloadHelper.h"

#include <gtest/gtest.h>

#include "base.pb.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

TEST(PayloadHelperTest, WirePayloadsRoundTripInOrderWithIndices) {
    proto::LoginRes res;
    for (int i = 0; i < 3; ++i) {
        auto* p = res.add_payload();
        p->set_desc_id(5);
        p->set_msg_index(i);
        p->set_data("d" + std::to_string(i));
        // Priorities run 3, 2, 1 against the wire order, so a conversion that sorted by priority
        // would be caught.
        p->set_priority(3 - i);
    }
    Payload payload = PayloadHelper::ToSkarnPayload(res.payload());
    ASSERT_EQ(payload.values().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& p = payload.values()[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.getIndex(), i);
        EXPECT_EQ(p.getPriority(), 3 - i);
        EXPECT_EQ(p.GetBytes(), "d" + std::to_string(i));
        EXPECT_FALSE(p.isCompress());
    }

    proto::LoginReq req;
    // Adds to the repeated field of a different message, since the entries of LoginRes and
    // LoginReq have the same type.
    PayloadHelper::AppendTo(payload, *req.mutable_payload());
    ASSERT_EQ(req.payload_size(), 3);
    EXPECT_EQ(req.payload(2).desc_id(), 5);
    EXPECT_EQ(req.payload(2).data(), "d2");
}

TEST(PayloadHelperTest, GetMessageFindsFirstOfItsTypeOrNothing) {
    proto::Notice a, b;
    a.set_message("first");
    b.set_message("second");
    Payload payload;
    // A Ping with index 3 stands before the two Notices, so the search has to compare types and
    // not just take the front entry.
    payload.add(Packet(-2, 3, "")).add(Packet(-2, 52, a.SerializeAsString())).add(Packet(-2, 52, b.SerializeAsString()));

    auto notice = PayloadHelper::GetMessage<proto::Notice>(payload);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->message(), "first");
    // getPacket gives a pointer to the packet, or null when no packet has the type; GetMessage
    // gives an empty optional in that case.
    EXPECT_NE(payload.getPacket<proto::Ping>(), nullptr);
    EXPECT_EQ(payload.getPacket<proto::Pong>(), nullptr);
    EXPECT_FALSE(PayloadHelper::GetMessage<proto::LoginRes>(payload).has_value());
}

}  // namespace
}  // namespace Skarn
