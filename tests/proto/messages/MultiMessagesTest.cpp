#include "proto/messages/MultiMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Map entries written by hand: key 9 before key 1, so that arrival order and
// key order differ.
const Bytes kTwoCards = {
    0x0A, 0x06, 0x08, 0x09, 0x12, 0x02, 0x08, 0x05,                          // {key 9, {userNo 5}}
    0x18, 0x05,                                                              // unknown varint field 3
    0x0A, 0x0A, 0x08, 0x01, 0x12, 0x06, 0x08, 0x07, 0x12, 0x02, 'm', 'e',    // {key 1, {userNo 7, "me"}}
    0x12, 0x01, 0xAA,                                                        // mapData
};

TEST(MultiMessagesTest, CardsComeInArrivalOrder) {
    const auto cards = MatchingCardsInArrivalOrder(kTwoCards, kUserMatchingResCardsField);
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->size(), 2u);
    EXPECT_EQ((*cards)[0].userno(), 5);
    EXPECT_EQ((*cards)[1].userno(), 7);
    EXPECT_EQ((*cards)[1].nickname(), "me");

    // The generated message reads the same bytes (the encoding is standard).
    proto::UserMatchingRes res;
    ASSERT_TRUE(res.ParseFromArray(kTwoCards.data(), static_cast<int>(kTwoCards.size())));
    EXPECT_EQ(res.matchingusermap().at(9).userno(), 5);
    EXPECT_EQ(res.mapdata(), "\xAA");
}

TEST(MultiMessagesTest, ContinueCardsAreField2AndAValuelessEntryIsADefaultCard) {
    const Bytes body = {
        0x08, 0x09,                                      // error NETWORK_ERROR
        0x12, 0x02, 0x08, 0x03,                          // {key 3} without a value
        0x12, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x01,  // {key 1, {userNo 1}}
        0x1A, 0x00,                                      // empty myMapData
    };
    const auto cards = MatchingCardsInArrivalOrder(body, kContinueResCardsField);
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->size(), 2u);
    EXPECT_EQ((*cards)[0].ByteSizeLong(), 0u) << "a default card";
    EXPECT_EQ((*cards)[1].userno(), 1);
    // Read as a matching push, the same body has no cards (field 1 is a varint there).
    const auto none = MatchingCardsInArrivalOrder(body, kUserMatchingResCardsField);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(MatchingCardsInArrivalOrder({}, kUserMatchingResCardsField)->empty());
}

TEST(MultiMessagesTest, BrokenWireDataGivesNone) {
    const Bytes broken[] = {
        {0x0A, 0x05, 0x08, 0x01},                    // entry longer than the body
        {0x0A, 0x03, 0x12, 0x01, 0xFF},              // card whose only byte is an unfinished tag
        {0x0A, 0x04, 0x12, 0x03, 0x08, 0x01},        // card longer than its entry
        {0x00},                                      // field number 0
        {0x08},                                      // unfinished varint
        {0x0C},                                      // a group end at the top level
        {0x0A, 0x02, 0x00, 0x00},                    // field number 0 inside an entry
    };
    for (const Bytes& body : broken) {
        EXPECT_FALSE(MatchingCardsInArrivalOrder(body, kUserMatchingResCardsField).has_value())
            << ::testing::PrintToString(body);
    }
}

TEST(MultiMessagesTest, SidesAreAssignedByUserNumberAndTheLaterForeignCardStands) {
    proto::MatchingInfo a, b, mine;
    a.set_userno(8);
    b.set_userno(9);
    mine.set_userno(5);

    // Whatever the map keys or the order, the own card goes to the own side.
    const std::vector<proto::MatchingInfo> swapped = {a, mine};
    const MatchingSides sides = AssignMatchingCards(swapped, 5);
    ASSERT_TRUE(sides.mine && sides.opponent);
    EXPECT_EQ(sides.mine->userno(), 5);
    EXPECT_EQ(sides.opponent->userno(), 8);

    const std::vector<proto::MatchingInfo> foreign = {a, b};
    const MatchingSides two = AssignMatchingCards(foreign, 5);
    EXPECT_FALSE(two.mine.has_value());
    ASSERT_TRUE(two.opponent.has_value());
    EXPECT_EQ(two.opponent->userno(), 9);

    const MatchingSides empty = AssignMatchingCards({}, 5);
    EXPECT_FALSE(empty.mine || empty.opponent);
}

}  // namespace
}  // namespace tavor
