/*
 * Compares leaderboard requests with hand-written wire bytes and feeds hand-written replies to the
 * readers, which pins field numbers and wire types apart from the generated classes. The friends
 * boards keep their entries in arrival order, and RowsByPlace then turns them into a list by
 * place. The global and region boards come out of their readers already in key order. SplitPodium
 * works on such an ordered list and cuts off its first three rows.
 */
#include "proto/messages/RankMessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The boards use different row types, so these helpers ask only for a userno() and let one
// expectation style serve them all.
template <class Entry>
std::vector<std::int64_t> UserNos(const std::vector<Entry>& rows) {
    std::vector<std::int64_t> users;
    for (const Entry& row : rows) users.push_back(row.userno());
    return users;
}

template <class Entry>
std::vector<std::int32_t> Keys(const RankLeaderboard<Entry>& board) {
    std::vector<std::int32_t> keys;
    for (const auto& entry : board.entries) keys.push_back(entry.key);
    return keys;
}

template <class Entry>
std::vector<std::int64_t> EntryUsers(const RankLeaderboard<Entry>& board) {
    std::vector<std::int64_t> users;
    for (const auto& entry : board.entries) users.push_back(entry.value.userno());
    return users;
}

// A tag byte is the field number times 8 plus the wire type: 0x20 is field 4 as a varint, and 0x64
// is 100. Page 0 and logins that are false are defaults and leave no bytes. The versus request
// asks for 500 in the same field: 0xF4 0x03 is 116 + 3 * 128.
TEST(RankMessagesTest, RequestsEncodeAsWrittenByHand) {
    struct Case {
        const char* name;
        Bytes encoded;
        Bytes expected;
    } cases[] = {
        {"single friends, no login, page 0", EncodeMessage(SingleFriendsLeaderboardRequest({}, 0)), {0x20, 0x64}},
        {"single friends, messenger, page 2",
         EncodeMessage(SingleFriendsLeaderboardRequest({.zinnet = true}, 2)),
         {0x08, 0x01, 0x18, 0x02, 0x20, 0x64}},
        {"versus friends, Facebook", EncodeMessage(MultiFriendsLeaderboardRequest({.facebook = true})),
         {0x10, 0x01, 0x20, 0xF4, 0x03}},
        {"global", EncodeMessage(MultiGlobalLeaderboardRequest()), {0x10, 0x64}},
        {"region", EncodeMessage(MultiRegionLeaderboardRequest()), {0x10, 0x64}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.encoded, c.expected) << c.name;
}

// Keys 7 then 2, so that arrival order and key order differ.
const Bytes kSinglePage = {
    0x10, 0x04,                                      // myRank 4
    0x18, 0xFA, 0x01,                                // totalCount 250
    0x22, 0x06, 0x08, 0x07, 0x12, 0x02, 0x08, 0x05,  // {7, {userNo 5}}
    0x22, 0x06, 0x12, 0x02, 0x08, 0x09, 0x08, 0x02,  // {{userNo 9}, 2}: value before key
    0x2A, 0x00,                                      // one notable friend
};

TEST(RankMessagesTest, SingleFriendsEntriesKeepTheirArrivalOrder) {
    // 42 is the player's own user number. It matches neither row here, so the rule for a board of
    // the player alone does not come into play.
    const auto board = ReadSingleFriendsLeaderboard(kSinglePage, 42);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->error, proto::NONE);
    EXPECT_EQ(board->myRank, 4);
    EXPECT_EQ(board->totalCount, 250);
    // Sorting by key would give 2, 7. The second entry also carries its value before its key,
    // which the wire format allows, so the reader has to accept both orders.
    EXPECT_EQ(Keys(*board), (std::vector<std::int32_t>{7, 2}));
    EXPECT_EQ(EntryUsers(*board), (std::vector<std::int64_t>{5, 9}));
    // The notable friend is a zero-length message, and it still counts as one element of the
    // repeated field.
    EXPECT_EQ(board->notableFriends.size(), 1u);
}

// A friends board whose one row is the player is turned into an empty board. In the single board
// the key of that row does not matter, while the versus board does this only when the row stands
// at place 1. Byte 0x2A plays two parts in the data: after 0x08 it is user 42, and before 0x00 it
// is the tag of field 5, the notable friends.
TEST(RankMessagesTest, AFriendsBoardOfThePlayerAloneIsEmpty) {
    // One entry under key 5 for user 42, with a notable friend.
    const Bytes single = {0x18, 0x01, 0x10, 0x01, 0x22, 0x06, 0x08, 0x05, 0x12, 0x02, 0x08, 0x2A, 0x2A, 0x00};
    const auto alone = ReadSingleFriendsLeaderboard(single, 42);
    ASSERT_TRUE(alone.has_value());
    // The reply itself was good, so the error stays NONE, although the rank and total of 1 that it
    // carried are reset to 0 with the entries.
    EXPECT_EQ(alone->error, proto::NONE);
    EXPECT_EQ(alone->totalCount, 0);
    EXPECT_EQ(alone->myRank, 0);
    EXPECT_TRUE(alone->entries.empty());
    EXPECT_TRUE(alone->notableFriends.empty());
    // Someone else's lone row is a board of one.
    const auto other = ReadSingleFriendsLeaderboard(single, 43);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->entries.size(), 1u);
    EXPECT_EQ(other->notableFriends.size(), 1u);

    // The versus board: only under key 1.
    const Bytes underOne = {0x18, 0x01, 0x22, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x2A};
    // The same user under key 2 stays on the board, since place 2 implies that someone else is
    // ahead.
    const Bytes underTwo = {0x18, 0x01, 0x22, 0x06, 0x08, 0x02, 0x12, 0x02, 0x08, 0x2A};
    EXPECT_TRUE(ReadMultiFriendsLeaderboard(underOne, 42)->entries.empty());
    EXPECT_EQ(ReadMultiFriendsLeaderboard(underOne, 42)->totalCount, 0);
    EXPECT_EQ(ReadMultiFriendsLeaderboard(underTwo, 42)->entries.size(), 1u);
}

TEST(RankMessagesTest, VersusFriendsRowsGoByPlaceAndAMissingPlaceIsSkipped) {
    // Keys 3, 1, 2 on the wire (users 30, 10, 20).
    const Bytes body = {
        0x18, 0x03,
        0x22, 0x06, 0x08, 0x03, 0x12, 0x02, 0x08, 0x1E,
        0x22, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x0A,
        0x22, 0x06, 0x08, 0x02, 0x12, 0x02, 0x08, 0x14,
    };
    const auto board = ReadMultiFriendsLeaderboard(body, 42);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(Keys(*board), (std::vector<std::int32_t>{3, 1, 2}));
    // RowsByPlace walks the places from 1 to the total and looks each one up as a key, so the
    // arrival order 3, 1, 2 becomes 1, 2, 3.
    EXPECT_EQ(UserNos(RowsByPlace(board->entries, board->totalCount)), (std::vector<std::int64_t>{10, 20, 30}));
    // A total of 4 over keys 1 to 3: place 4 is skipped, not made up.
    EXPECT_EQ(UserNos(RowsByPlace(board->entries, 4)), (std::vector<std::int64_t>{10, 20, 30}));
    std::vector<WireMapEntry<std::int32_t, proto::MultiFriendRankData>> gap(board->entries.begin(),
                                                                            board->entries.begin() + 2);
    // The first two entries have keys 3 and 1. Place 2 is dropped and the rows close up, so the
    // second row of the result holds place 3: a row's position is not its place once a key is
    // missing.
    EXPECT_EQ(UserNos(RowsByPlace(gap, 3)), (std::vector<std::int64_t>{10, 30}));
}

TEST(RankMessagesTest, GlobalAndRegionBoardsReadKeysOneToNInKeyOrder) {
    // Keys 2 then 1 (users 20, 10).
    const Bytes two = {0x10, 0x09, 0x1A, 0x06, 0x08, 0x02, 0x12, 0x02, 0x08, 0x14,
                       0x1A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x0A};
    // Both replies have the same layout, total in field 2 and entries in field 3, so the same
    // bytes go through both readers.
    for (const auto& board : {ReadMultiGlobalLeaderboard(two), ReadMultiRegionLeaderboard(two)}) {
        ASSERT_TRUE(board.has_value());
        // The total of 9 is reported as sent, but the key walk runs to the number of entries
        // received, here 2.
        EXPECT_EQ(board->totalCount, 9);
        EXPECT_EQ(Keys(*board), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(EntryUsers(*board), (std::vector<std::int64_t>{10, 20}));
    }
    // Keys 1 and 3 in a board of two entries: place 2 is missing, key 3 past N.
    const Bytes gap = {0x1A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x0A,
                       0x1A, 0x06, 0x08, 0x03, 0x12, 0x02, 0x08, 0x1E};
    // Two entries make the walk cover keys 1 and 2. Key 2 is absent and key 3 is never asked for,
    // so only user 10 remains, although no total was sent at all.
    EXPECT_EQ(EntryUsers(*ReadMultiGlobalLeaderboard(gap)), (std::vector<std::int64_t>{10}));
}

TEST(RankMessagesTest, ThePodiumTakesTheFirstThreePlaces) {
    std::vector<proto::MultiUserRankData> rows(5);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].set_userno(static_cast<std::int64_t>(i + 1));
    const RankPodium five = SplitPodium(rows);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(five.podium[i].has_value());
        EXPECT_EQ(five.podium[i]->userno(), static_cast<std::int64_t>(i + 1));
    }
    // Rows past the podium keep their order, so the list begins with place 4.
    EXPECT_EQ(UserNos(five.list), (std::vector<std::int64_t>{4, 5}));

    rows.resize(2);
    const RankPodium two = SplitPodium(rows);
    EXPECT_TRUE(two.podium[0].has_value());
    EXPECT_TRUE(two.podium[1].has_value());
    // A place nobody holds is an empty optional and not a default row, which would look like user
    // 0.
    EXPECT_FALSE(two.podium[2].has_value());
    EXPECT_TRUE(two.list.empty());
}

TEST(RankMessagesTest, AnErrorTakesNoEntriesAndBrokenBodiesReadAsNothing) {
    // error NETWORK_ERROR with an entry and a total.
    const Bytes failed = {0x08, 0x09, 0x18, 0x01, 0x22, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x0A, 0x2A, 0x00};
    const auto single = ReadSingleFriendsLeaderboard(failed, 42);
    // A reply that carries an error still parses, so the result has a value and the caller must
    // look at the error as well. No value at all means that the bytes could not be read.
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->error, proto::NETWORK_ERROR);
    EXPECT_TRUE(single->entries.empty());
    EXPECT_TRUE(single->notableFriends.empty());
    EXPECT_EQ(single->totalCount, 0);
    EXPECT_TRUE(ReadMultiFriendsLeaderboard(failed, 42)->entries.empty());

    // The first body promises 6 bytes and holds 2; the second ends after its tag. The global board
    // keeps its entries in field 3, so field 4 is unknown to it, but a truncated unknown field has
    // to fail the parse too.
    const Bytes broken[] = {
        {0x22, 0x06, 0x08, 0x01},  // an entry cut short
        {0x18},                    // an unfinished varint
    };
    for (const Bytes& body : broken) {
        EXPECT_FALSE(ReadSingleFriendsLeaderboard(body, 42).has_value()) << ::testing::PrintToString(body);
        EXPECT_FALSE(ReadMultiFriendsLeaderboard(body, 42).has_value()) << ::testing::PrintToString(body);
        EXPECT_FALSE(ReadMultiGlobalLeaderboard(body).has_value()) << ::testing::PrintToString(body);
    }
}

}  // namespace
}  // namespace tavor
