// Friends.proto against the generated descriptors: the message order is the
// wire identity (msg_index), so each message is checked at its index.
#include <gtest/gtest.h>

#include "proto/SchemaShape.h"

namespace tavor::schema_shape {
namespace {

// The braces hold the file name, its imports and its top-level enums; the last list is empty
// because this schema declares no enum.
TEST(FriendsSchemaTest, Header) { ExpectHeader({"Friends.proto", {"Result.proto"}, {}}); }

// Each row gives a message name and its fields as "number name type", with "repeated" before the
// type where it applies. The row's position is the message index counted from 0: SnsFriendData is
// 0, FriendData is 1, SyncSnsFriendsReq is 5. A message inserted in the middle would shift the
// index of every message after it, so rows must follow the schema's declaration order and not be
// sorted or grouped. An empty list means a message without fields.
TEST(FriendsSchemaTest, MessagesInProtocolOrder) {
  const std::vector<MessageShape> expected = {
      {"SnsFriendData",
       {"1 userNo int64", "2 nickname string", "3 friendshipType string", "4 snsUserId string",
        "5 isCooldownGiveMeHeart bool", "6 friendshipList repeated string"}},
      {"FriendData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 friendshipType string",
        "5 snsUserId string"}},
      {"HalvernFriendCandidateData",
       {"1 userNo int64", "2 appIcon string", "3 appNickname string", "4 appName string",
        "5 isPendingRequest bool"}},
      {"FriendRequestData", {"1 requestId string", "2 userNo int64", "3 nickname string", "4 thumbnail string"}},
      {"FriendStageData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 friendshipType string", "5 snsUserId string",
        "6 stageMainIndex int32", "7 stageSubIndex int32"}},
      {"SyncSnsFriendsReq", {"1 snsType string", "2 snsUserId string", "3 friendUserIdList repeated string"}},
      {"SyncSnsFriendsRes", {"1 error ErrorCode"}},
      {"DeleteSnsFriendsReq", {"1 snsType string", "2 snsUserId string"}},
      {"DeleteSnsFriendsRes", {"1 error ErrorCode"}},
      {"HalvernFriendCandidateListReq", {}},
      {"HalvernFriendCandidateListRes", {"1 error ErrorCode", "2 friendsList repeated HalvernFriendCandidateData"}},
      {"PendingFriendRequestReq", {}},
      {"PendingFriendRequestRes", {"1 error ErrorCode", "2 requestList repeated FriendRequestData"}},
      {"SendFriendRequestReq", {"1 targetUserNo int64", "2 channelCode string"}},
      {"SendFriendRequestRes", {"1 error ErrorCode"}},
      {"AcceptFriendRequestReq", {"1 targetUserNo int64", "2 requestId string"}},
      {"AcceptFriendRequestRes", {"1 error ErrorCode"}},
      {"DeclineFriendRequestReq", {"1 targetUserNo int64", "2 requestId string"}},
      {"DeclineFriendRequestRes", {"1 error ErrorCode"}},
      {"UnfriendReq", {"1 targetUserNo int64"}},
      {"UnfriendRes", {"1 error ErrorCode"}},
      {"SendHeartReq", {"1 targetUserNo int64"}},
      {"SendHeartRes", {"1 error ErrorCode"}},
      {"FriendsListReq", {"1 snsType string", "2 page int32", "3 size int32"}},
      {"FriendsListRes", {"1 error ErrorCode", "2 totalCount int32", "3 friendsList repeated SnsFriendData"}},
      {"GiveMeHeartReq", {"1 targetUserNo int64", "2 friendshipType string", "3 snsUserId string"}},
      {"GiveMeHeartRes", {"1 error ErrorCode"}},
      {"FriendInviteUrlReq", {}},
      {"FriendInviteUrlRes", {"1 error ErrorCode", "2 inviteUrl string"}},
      {"FriendsStageReq", {"1 includeZinnetFriends bool", "2 includeFBFriends bool", "3 world int32"}},
      {"FriendsStageRes", {"1 error ErrorCode", "2 friendsStageList repeated FriendStageData"}},
      {"FriendInfoByInviteTokenReq", {"1 token string"}},
      {"FriendInfoByInviteTokenRes",
       {"1 error ErrorCode", "2 userNo int64", "3 nickname string", "4 thumbnail string"}},
  };
  ExpectMessages("Friends.proto", expected);
}

// Each case pairs a message in text format with its exact wire bytes. A tag byte is the field
// number times 8 plus the wire type, 0 for varints and 2 for length-delimited data. In the first
// case 0x0A is field 1 with type 2, then length 2 and "r7"; 0x10 is field 2 with type 0, then 0x2A
// for 42.
TEST(FriendsSchemaTest, GoldenEncodings) {
  // Numbers over 127 are split into groups of seven bits, lowest first, with the high bit set on
  // all but the last byte. 500 is 3 * 128 + 116, so it becomes 0xF4 (116 plus 0x80) and 0x03. The
  // recommend-friends error is 0xFB 0x2E, which is 123 + 46 * 128 = 6011. In the stage request the
  // false flag is left out, so the bytes start at field 2 with 0x10. A nested record carries its
  // byte length: the candidate is 0x12, length 4, then user number 4 and the pending flag at field
  // 5 (0x28).
  const Golden cases[] = {
      // The request id is field 1 and the user number field 2, unlike the other records.
      {"FriendRequestData", R"(requestId: "r7" userNo: 42)", {0x0A, 0x02, 'r', '7', 0x10, 0x2A}},
      // An empty request id is not written, so it reads back empty.
      {"AcceptFriendRequestReq", R"(targetUserNo: 3 requestId: "")", {0x08, 0x03}},
      // Friendship kinds are texts, one length-delimited field per entry (never packed).
      {"SnsFriendData",
       R"(userNo: 1 friendshipList: "game" friendshipList: "zinnet")",
       {0x08, 0x01, 0x32, 0x04, 'g', 'a', 'm', 'e', 0x32, 0x06, 'z', 'i', 'n', 'n', 'e', 't'}},
      {"GiveMeHeartReq",
       R"(targetUserNo: 5 friendshipType: "facebook" snsUserId: "Ab1")",
       {0x08, 0x05, 0x12, 0x08, 'f', 'a', 'c', 'e', 'b', 'o', 'o', 'k', 0x1A, 0x03, 'A', 'b', '1'}},
      {"SendFriendRequestReq",
       R"(targetUserNo: 9 channelCode: "IN_APP_CODE")",
       {0x08, 0x09, 0x12, 0x0B, 'I', 'N', '_', 'A', 'P', 'P', '_', 'C', 'O', 'D', 'E'}},
      // Page 0 is the default and is not written; 500 is a two-byte varint.
      {"FriendsListReq", R"(snsType: "zinnet" page: 0 size: 500)",
       {0x0A, 0x06, 'z', 'i', 'n', 'n', 'e', 't', 0x18, 0xF4, 0x03}},
      {"FriendsStageReq", R"(includeZinnetFriends: false includeFBFriends: true world: 2)", {0x10, 0x01, 0x18, 0x02}},
      {"HalvernFriendCandidateListRes",
       R"(error: GF_RECOMMEND_FRIENDS_NOT_FOUND friendsList { userNo: 4 isPendingRequest: true })",
       {0x08, 0xFB, 0x2E, 0x12, 0x04, 0x08, 0x04, 0x28, 0x01}},
      // Requests without fields travel with an empty body.
      {"HalvernFriendCandidateListReq", "", {}},
      {"PendingFriendRequestReq", "", {}},
      {"FriendInviteUrlReq", "", {}},
  };
  // Unlike the message list above, the order of these cases carries no meaning.
  for (const Golden& golden : cases) ExpectGolden(golden);
}

}  // namespace
}  // namespace tavor::schema_shape
