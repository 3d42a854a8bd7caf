// Rank.proto against the generated descriptors: the message order is the wire
// identity (msg_index), so each message is checked at its index.
#include <gtest/gtest.h>

#include "proto/SchemaShape.h"

namespace tavor::schema_shape {
namespace {

TEST(RankSchemaTest, Header) {
  ExpectHeader({"Rank.proto", {"Common.proto", "Result.proto", "Friends.proto"}, {}});
}

TEST(RankSchemaTest, MessagesInProtocolOrder) {
  const std::vector<MessageShape> expected = {
      {"SingleFriendRankData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 badge UserBadgeData",
        "5 friendshipType string", "6 snsUserId string", "7 isCooldownSendingHeart bool", "8 totalStarCount int32",
        "9 currentStage int32", "10 isRankJump bool", "11 friendshipList repeated string"}},
      {"MultiFriendRankData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 badge UserBadgeData",
        "5 friendshipType string", "6 snsUserId string", "7 mmrPoints int64", "8 leagueGrade int32",
        "9 isLeagueUpgrade bool"}},
      {"SingleFriendsLeaderboardReq",
       {"1 includeZinnetFriends bool", "2 includeFBFriends bool", "3 page int32", "4 size int32"}},
      {"SingleFriendsLeaderboardRes",
       {"1 error ErrorCode", "2 myRank int32", "3 totalCount int32",
        "4 friendsLeaderboard map<int32, SingleFriendRankData>", "5 notableFriendsList repeated FriendData"}},
      {"MultiFriendsLeaderboardReq",
       {"1 includeZinnetFriends bool", "2 includeFBFriends bool", "3 page int32", "4 size int32"}},
      {"MultiFriendsLeaderboardRes",
       {"1 error ErrorCode", "2 myRank int32", "3 totalCount int32",
        "4 friendsLeaderboard map<int32, MultiFriendRankData>"}},
      {"MultiGlobalLeaderboardReq", {"1 page int32", "2 size int32"}},
      {"MultiGlobalLeaderboardRes",
       {"1 error ErrorCode", "2 totalCount int32", "3 leaderboard map<int32, MultiUserRankData>"}},
      {"MultiRegionLeaderboardReq", {"1 page int32", "2 size int32"}},
      {"MultiRegionLeaderboardRes",
       {"1 error ErrorCode", "2 totalCount int32", "3 leaderboard map<int32, MultiUserRankData>"}},
      {"MultiUserRankData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 badge UserBadgeData", "5 mmrPoints int64",
        "6 leagueGrade int32"}},
      {"ChangeLeagueRankDisplayModeSig", {"1 deActivated bool"}},
  };
  ExpectMessages("Rank.proto", expected);
}

TEST(RankSchemaTest, MapEntryMessages) {
  ExpectMapEntry("SingleFriendsLeaderboardRes", "friendsLeaderboard", "FriendsLeaderboardEntry");
  ExpectMapEntry("MultiFriendsLeaderboardRes", "friendsLeaderboard", "FriendsLeaderboardEntry");
  ExpectMapEntry("MultiGlobalLeaderboardRes", "leaderboard", "LeaderboardEntry");
  ExpectMapEntry("MultiRegionLeaderboardRes", "leaderboard", "LeaderboardEntry");
}

TEST(RankSchemaTest, GoldenEncodings) {
  const Golden cases[] = {
      // Rating points are int64 in this file: a value past the int32 range survives.
      {"MultiUserRankData", "userNo: 7 mmrPoints: 5000000000 leagueGrade: 9",
       {0x08, 0x07, 0x28, 0x80, 0xE4, 0x97, 0xD0, 0x12, 0x30, 0x09}},
      {"MultiFriendRankData", "mmrPoints: 5000000000 isLeagueUpgrade: true",
       {0x38, 0x80, 0xE4, 0x97, 0xD0, 0x12, 0x48, 0x01}},
      // A map entry is a nested message with key = 1 and value = 2.
      {"MultiGlobalLeaderboardRes", "leaderboard { key: 1 value { userNo: 7 } }",
       {0x1A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x07}},
      {"MultiRegionLeaderboardRes",
       "totalCount: 2 leaderboard { key: 1 value { userNo: 7 } } leaderboard { key: 2 value { userNo: 8 } }",
       {0x10, 0x02, 0x1A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x07, 0x1A, 0x06, 0x08, 0x02, 0x12, 0x02, 0x08, 0x08}},
      {"SingleFriendsLeaderboardRes",
       R"(totalCount: 1 friendsLeaderboard { key: 1 value { userNo: 3 isCooldownSendingHeart: true } }
          notableFriendsList { userNo: 3 nickname: "a" })",
       {0x18, 0x01, 0x22, 0x08, 0x08, 0x01, 0x12, 0x04, 0x08, 0x03, 0x38, 0x01, 0x2A, 0x05, 0x08, 0x03, 0x12, 0x01,
        'a'}},
      // Both include flags false are not written.
      {"SingleFriendsLeaderboardReq", "includeZinnetFriends: false includeFBFriends: false page: 2 size: 100",
       {0x18, 0x02, 0x20, 0x64}},
      {"MultiFriendsLeaderboardReq", "includeZinnetFriends: true size: 500", {0x08, 0x01, 0x20, 0xF4, 0x03}},
      {"ChangeLeagueRankDisplayModeSig", "deActivated: true", {0x08, 0x01}},
      {"ChangeLeagueRankDisplayModeSig", "deActivated: false", {}},
  };
  for (const Golden& golden : cases) ExpectGolden(golden);
}

}  // namespace
}  // namespace tavor::schema_shape
