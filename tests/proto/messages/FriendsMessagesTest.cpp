/*
 * Checks the friends messages in both directions: requests are built from plain values and
 * compared with exact wire bytes or read back field by field, and answers or received texts are
 * read into what the game offers or shows. Requests that answer a row copy their ids from it
 * unchanged, while the friendship text is normalized on the way out. The candidate reader is tried
 * with rows, with error codes and with no answer at all, since each decides differently about the
 * list and the error box.
 */
#include "proto/messages/FriendsMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavor {
namespace {

using ::testing::ElementsAre;

// Copying by iterators uses the string's length, so zero bytes inside a message are kept, and a
// char of 0x80 or above becomes the same unsigned byte.
std::vector<std::uint8_t> SerializedBytes(const google::protobuf::Message& message) {
    const std::string text = message.SerializeAsString();
    return {text.begin(), text.end()};
}

TEST(FriendsMessagesTest, RequestsEncodeToTheirExactBytes) {
    // 0A 06 opens field 1 with the six letters of "zinnet". 18 is field 3 as a varint, and F4 03
    // is 0x74 + 3 * 128 = 500.
    EXPECT_EQ(SerializedBytes(FriendsListRequest(kSnsZinnetText)),
              (std::vector<std::uint8_t>{0x0A, 0x06, 0x7A, 0x69, 0x6E, 0x6E, 0x65, 0x74, 0x18, 0xF4, 0x03}));
    // A message with no field set serializes to no bytes, so an empty body is the correct encoding
    // here.
    EXPECT_TRUE(SerializedBytes(proto::FriendInviteUrlReq()).empty());
    EXPECT_TRUE(SerializedBytes(proto::HalvernFriendCandidateListReq()).empty());
    // 08 2A is field 1 with 42; 12 0F opens field 2 with 15 bytes of text.
    EXPECT_EQ(SerializedBytes(SendFriendRequestRequest(42, kChannelHalvernAccount)),
              (std::vector<std::uint8_t>{0x08, 0x2A, 0x12, 0x0F, 'H', 'A', 'L', 'V', 'E', 'R', 'N', '_', 'A', 'C', 'C',
                                         'O', 'U', 'N', 'T'}));
    // Both include flags false still name the world.
    EXPECT_EQ(SerializedBytes(FriendsStageRequest(false, false, 2)), (std::vector<std::uint8_t>{0x18, 0x02}));
    // The flags are fields 1 and 2 and take two bytes each only when true; the world in field 3
    // then follows as 18 01.
    EXPECT_EQ(SerializedBytes(FriendsStageRequest(true, true, 1)),
              (std::vector<std::uint8_t>{0x08, 0x01, 0x10, 0x01, 0x18, 0x01}));

    // A sync without friends has no ids; the ids keep the service's order.
    const std::vector<std::string> none;
    EXPECT_EQ(SyncSnsFriendsRequest(kSnsFacebookText, "me", none).frienduseridlist_size(), 0);
    const std::vector<std::string> ids{"b", "a"};
    // The ids are given out of alphabetical order, so a request that sorted them would fail here.
    EXPECT_THAT(SyncSnsFriendsRequest(kSnsZinnetText, "me", ids).frienduseridlist(), ElementsAre("b", "a"));
}

TEST(FriendsMessagesTest, AnAnsweredRequestCarriesItsRowsIdUnchangedEvenWhenEmpty) {
    proto::FriendRequestData row;
    row.set_userno(9101);
    // No request id is set yet, so only the user number is written: 8D 47 is 13 + 71 * 128 = 9101.
    EXPECT_EQ(SerializedBytes(AcceptFriendRequestRequest(row)), (std::vector<std::uint8_t>{0x08, 0x8D, 0x47}));
    // The trailing space and mixed case must survive, because the id goes back exactly as it was
    // received.
    row.set_requestid("Req-1 ");
    EXPECT_EQ(DeclineFriendRequestRequest(row).requestid(), "Req-1 ");
    EXPECT_EQ(DeclineFriendRequestRequest(row).targetuserno(), 9101);
}

TEST(FriendsMessagesTest, FriendshipTextsAreReadCaseBlindAndWrittenLowerCaseElseNone) {
    const struct {
        const char* received;
        const char* written;
    } cases[] = {
        {"facebook", "facebook"}, {"Facebook", "facebook"}, {"FACEBOOK", "facebook"}, {"Zinnet", "zinnet"},
        {"GAME", "game"},         {"friend", "none"},       {"", "none"},           {"none", "none"},
        {"game ", "none"},
    };
    // Matching ignores case but does not trim, so "game " with its space falls to "none" like an
    // unknown word. The request must write the same text as the helper, while the user id keeps
    // its case.
    for (const auto& c : cases) {
        EXPECT_EQ(FriendshipWireText(c.received), c.written) << c.received;
        proto::SnsFriendData row;
        row.set_userno(5);
        row.set_friendshiptype(c.received);
        row.set_snsuserid("AbC");
        const proto::GiveMeHeartReq req = GiveMeHeartRequest(row);
        EXPECT_EQ(req.friendshiptype(), c.written) << c.received;
        EXPECT_EQ(req.snsuserid(), "AbC");
        EXPECT_EQ(req.targetuserno(), 5);
    }
}

TEST(FriendsMessagesTest, CandidatesLeaveOutAskedRowsAndOnlyOtherFailuresShowTheBox) {
    proto::HalvernFriendCandidateListRes res;
    for (const auto& [userNo, pending] : {std::pair{1, false}, {2, true}, {3, false}}) {
        auto& row = *res.add_friendslist();
        row.set_userno(userNo);
        row.set_ispendingrequest(pending);
    }
    const CandidateList shown = ReadCandidateList(res);
    // Stops the test on a wrong size, because the next lines index into the list. User 2 is
    // pending, so 1 and 3 remain in their order.
    ASSERT_EQ(shown.offered.size(), 2u);
    EXPECT_EQ(shown.offered[0].userno(), 1);
    EXPECT_EQ(shown.offered[1].userno(), 3);
    EXPECT_FALSE(shown.showErrorBox);

    // Every row asked already: the empty state, no box.
    res.mutable_friendslist(0)->set_ispendingrequest(true);
    // Row 1 was pending from the start, so marking rows 0 and 2 leaves nothing to offer.
    res.mutable_friendslist(2)->set_ispendingrequest(true);
    EXPECT_TRUE(ReadCandidateList(res).offered.empty());
    EXPECT_FALSE(ReadCandidateList(res).showErrorBox);

    // The two codes that mean nobody could be recommended stay quiet like an empty list; the third
    // failure brings up the box.
    const struct {
        proto::ErrorCode code;
        bool box;
    } failures[] = {{proto::GF_RECOMMEND_FRIENDS_NOT_FOUND, false},
                    {proto::GF_ALL_RECOMMEND_FRIENDS_DID_NOT_MEET_THE_CONDITIONS, false},
                    {proto::GF_THE_CONDITION_IS_NOT_MET, true}};
    for (const auto& f : failures) {
        res.set_error(f.code);
        const CandidateList failed = ReadCandidateList(res);
        EXPECT_TRUE(failed.offered.empty()) << f.code;
        EXPECT_EQ(failed.showErrorBox, f.box) << f.code;
    }
    // No answer at all is reported as INVALID_RESPONSE and shows the box.
    const CandidateList unsent = ReadCandidateList(std::nullopt);
    EXPECT_EQ(unsent.error, proto::INVALID_RESPONSE);
    EXPECT_TRUE(unsent.showErrorBox);
}

TEST(FriendsMessagesTest, TheShareTextAndThePictureForms) {
    EXPECT_EQ(InviteShareText("https://x.invalid/i?t=1", "Play with me"), "https://x.invalid/i?t=1\n\nPlay with me");

    // A text is a character code only if it is wholly a number that fits 32 bits: "12ab" is not
    // read as 12, and 99999999999 exceeds 2147483647. Only the https address counts as a picture;
    // the http and file forms give None.
    const struct {
        const char* text;
        Thumbnail::Kind kind;
        std::int32_t code;
    } cases[] = {
        {"1004", Thumbnail::Kind::Character, 1004},
        {"https://pictures.invalid/a.png", Thumbnail::Kind::Picture, 0},
        {"http://pictures.invalid/a.png", Thumbnail::Kind::None, 0},
        {"file:///etc/passwd", Thumbnail::Kind::None, 0},
        {"12ab", Thumbnail::Kind::None, 0},
        {"", Thumbnail::Kind::None, 0},
        {"99999999999", Thumbnail::Kind::None, 0},
    };
    for (const auto& c : cases) {
        const Thumbnail read = ReadThumbnail(c.text);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.characterCode, c.code) << c.text;
        // The address is filled for pictures only, just as the code stays 0 for anything but a
        // character.
        EXPECT_EQ(read.url, c.kind == Thumbnail::Kind::Picture ? c.text : "") << c.text;
    }
}

}  // namespace
}  // namespace tavor
