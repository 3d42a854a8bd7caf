#include "realtime/wire/Packet.h"

#include <gtest/gtest.h>

#include "base.pb.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

TEST(PacketTest, FromMessageTakesFileNameAndIndex) {
    proto::Notice notice;
    notice.set_message("hello");
    Packet p(notice);
    EXPECT_EQ(p.GetFileDescriptorName(), "base.proto");
    EXPECT_EQ(p.GetDescId(), 0);
    EXPECT_EQ(p.GetMsgIndex(), 52);
    EXPECT_EQ(p.GetBytes(), notice.SerializeAsString());
    EXPECT_EQ(p.GetServiceId(), -1);
    EXPECT_EQ(p.GetSubId(), "");

    Packet raw(4, "abc");
    EXPECT_EQ(raw.GetDescId(), -1);
    EXPECT_FALSE(raw.HasFileDescriptorName());
}

TEST(PacketTest, CompareToOrdersByPriorityThenIndex) {
    Packet a(1, ""), b(1, ""), c(1, "");
    a.setPriority(5).setIndex(0);
    b.setPriority(1).setIndex(1);
    c.setPriority(5).setIndex(2);
    EXPECT_LT(b.CompareTo(a), 0);
    EXPECT_LT(a.CompareTo(c), 0);
    EXPECT_GT(c.CompareTo(b), 0);
    EXPECT_EQ(a.CompareTo(a), 0);
}

}  // namespace
}  // namespace Skarn
