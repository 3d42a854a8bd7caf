/*
 * Checks Packet as a value: what each constructor fills in, the order that CompareTo gives, and
 * that swap leaves no member behind. The order matters to the expansion of multi messages, where
 * packets are sorted by priority and then by wire position.
 */
#include "realtime/wire/Packet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base.pb.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

TEST(PacketTest, FromMessageTakesFileNameAndIndex) {
    proto::Notice notice;
    notice.set_message("hello");
    Packet p(notice);
    EXPECT_EQ(p.GetFileDescriptorName(), "base.proto");
    // The id is still 0 here because the constructor stores only the file name; the id is looked
    // up later, when the packet is turned into a wire payload.
    EXPECT_EQ(p.GetDescId(), 0);
    EXPECT_EQ(p.GetMsgIndex(), 52);
    EXPECT_EQ(p.GetBytes(), notice.SerializeAsString());
    EXPECT_EQ(p.GetServiceId(), -1);
    EXPECT_EQ(p.GetSubId(), "");

    // Built from an index and bytes alone, so there is no file to look up, and the id is -1 from
    // the start.
    Packet raw(4, "abc");
    EXPECT_EQ(raw.GetDescId(), -1);
    EXPECT_FALSE(raw.HasFileDescriptorName());
}

// Lower priority comes first, and the index settles ties. With (priority, index) a is (5, 0), b is
// (1, 1) and c is (5, 2), which gives b, a, c.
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

// Swap exchanges every member, whichever side's name and sub id are empty.
TEST(PacketTest, SwapExchangesEveryMember) {
    proto::Notice notice;
    notice.set_message("named");
    struct Sides {
        bool namedA, namedB, subA, subB;
    };
    // The four rows put a file name and a sub id on neither side, on one side each, crosswise both
    // ways, and on both sides.
    for (const Sides s : {Sides{false, false, false, false}, Sides{true, false, false, true},
                          Sides{false, true, true, false}, Sides{true, true, true, true}}) {
        Packet a = s.namedA ? Packet(notice) : Packet(7, 3, "body-a");
        // The bodies differ in length as well as content, 6 bytes against 100, so short and long
        // strings trade places.
        Packet b = s.namedB ? Packet(notice) : Packet(8, 4, std::string(100, 'b'));
        // Every number differs between the two sides and within each side, so a member that was
        // missed or mixed up with another shows.
        a.setPriority(1).setIndex(2).SetServiceId(3).setUncompressSize(4).SetSubId(s.subA ? "sub-a" : "");
        b.setPriority(5).setIndex(6).SetServiceId(7).setUncompressSize(8).SetSubId(s.subB ? "sub-b" : "");
        const Packet wasA = a, wasB = b;
        swap(a, b);
        // The copies were taken before the swap and are compared crosswise. The pairs hold
        // references, so no further packets are copied.
        for (const auto& [now, was] : {std::pair<const Packet&, const Packet&>{a, wasB}, {b, wasA}}) {
            EXPECT_EQ(now.GetFileDescriptorName(), was.GetFileDescriptorName());
            EXPECT_EQ(now.GetDescId(), was.GetDescId());
            EXPECT_EQ(now.GetMsgIndex(), was.GetMsgIndex());
            EXPECT_EQ(now.GetBytes(), was.GetBytes());
            EXPECT_EQ(now.getPriority(), was.getPriority());
            EXPECT_EQ(now.getIndex(), was.getIndex());
            EXPECT_EQ(now.GetServiceId(), was.GetServiceId());
            EXPECT_EQ(now.getUnCompressSize(), was.getUnCompressSize());
            EXPECT_EQ(now.GetSubId(), was.GetSubId());
        }
    }
}

}  // namespace
}  // namespace Skarn
