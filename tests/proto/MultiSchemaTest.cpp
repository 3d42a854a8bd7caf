// Multi.proto against the generated descriptors: the message order is the wire
// identity (msg_index), so each message is checked at its index.
#include <gtest/gtest.h>

#include "proto/SchemaShape.h"

namespace tavor::schema_shape {
namespace {

// Block list alone at field 1, as the client-side (C) forms of several signals carry it.
// GamePillMsg and MultiGameClientBlockMapMsgC call their field blockInfo and are therefore written
// out in the list below.
const std::vector<std::string> kBlockList1 = {"1 blockList repeated BlockInfo"};
// With the user number first, the block list moves to field 2. The same blocks thus have tag 0x12
// here and 0x0A in the form above, so the two shapes are not interchangeable on the wire.
const std::vector<std::string> kUserBlockList = {"1 userNo int64", "2 blockList repeated BlockInfo"};
// Used by four messages: the matching request, the ready request and both directions of the ready
// signal.
const std::vector<std::string> kGameMode = {"1 gameMode GameMode"};
// The 1_3_5 skill signal has the same fields in both directions, so one list serves the C and the
// S message.
const std::vector<std::string> kSkillReport = {"1 beforeBlockList repeated BlockInfo",
                                               "2 afterBlockList repeated BlockInfo",
                                               "3 addBlockList repeated BlockInfo",
                                               "4 isChagne bool",
                                               "5 isAdd bool",
                                               "6 characterCode int32"};

TEST(MultiSchemaTest, Header) {
  ExpectHeader({"Multi.proto", {"Common.proto", "User.proto", "GameBase.proto", "Result.proto"}, {"ResultType"}});
  // Values are compared with their names because results travel as numbers: MULTI_RESULT_LOSE
  // appears below as the bytes 0x10 0x03. A knockout win and a plain win are separate values, 1
  // and 2.
  EXPECT_EQ(EnumValues(*FindFile("Multi.proto")->enum_type(0)),
            (std::vector<std::string>{"MULTI_RESULT_NONE=0", "MULTI_RESULT_KO_WIN=1", "MULTI_RESULT_WIN=2",
                                      "MULTI_RESULT_LOSE=3", "MULTI_RESULT_DRAWN=4"}));
}

// Rows run from index 0 (MultiSkillInfo) to 50 (MultiGameSkillSigS1_3_5), and a row's place is its
// index. Near-identical names such as MultiGameLayPillSigC at 11 and MultiGameLayPillSig at 37 are
// separate messages, so neither can be dropped or moved.
TEST(MultiSchemaTest, MessagesInProtocolOrder) {
  // Types matter as much as numbers. BreakBlockBroadcastInfo has skillGauge as int32 but
  // gainSkillGauge as float; the first is written with wire type 0 and the second with type 5, so
  // swapping a type would change the tag itself. Likewise MultiSkillInfo holds one SkillBaseData
  // while the active, sub and end signals hold a repeated list.
  const std::vector<MessageShape> expected = {
      {"MultiSkillInfo",
       {"1 characterSlot int32", "2 characterCode int32", "3 skillBaseData SkillBaseData",
        "4 position repeated Position"}},
      {"MatchingInfo",
       {"1 userNo int64", "2 nickname string", "3 characterData repeated CharacterData", "4 maxAp int32",
        "5 mmrPoints int32", "6 multiSkillInfo repeated MultiSkillInfo", "7 thumbnail string",
        "8 badge UserBadgeData", "9 friendshipType string", "10 maxSp int32", "11 snsUserId string",
        "12 currentAp float", "13 currentSp float"}},
      {"MatchingEndInfo",
       {"1 userNo int64", "2 resultType ResultType", "3 itemReward repeated ItemData",
        "4 gradeUpitemReward repeated ItemData", "5 getKeyCount int32", "6 mmrPoints int32",
        "7 beforLeagueGrade int32", "8 afterLeagueGrade int32", "9 multiSkillInfo repeated MultiSkillInfo",
        "10 gainBadgeData repeated UserBadgeData", "11 winMatchCount int32", "12 winRewardMax bool",
        "13 winRewardResetRemainingTime int32", "14 rewardData repeated RewardData",
        "15 gradeUpRewardData repeated RewardData"}},
      {"UserMatchingReq", kGameMode},
      {"UserMatchingRes", {"1 matchingUserMap map<int64, MatchingInfo>", "2 mapData bytes"}},
      {"MultiGameUserReadyReq", kGameMode},
      {"GameStartSig", {}},
      {"MultiGameTimeSig", {"1 remainingTime int32"}},
      {"MultiGameEndSigC", {}},
      {"MultiGameEndSigS", {"1 gameEndType GameEndType", "2 endResult repeated MatchingEndInfo"}},
      {"MultiGameResultSigS", {"1 resultType ResultType", "3 exp int32"}},
      {"MultiGameLayPillSigC", kBlockList1},
      {"MultiGameLayPillSigS", kUserBlockList},
      {"MultiGameBreakBlockSigC",
       {"1 blockList repeated BlockInfo", "2 comboCount int32", "3 chainCount int32", "4 edgeList repeated EdgeInfo",
        "5 totalVirusCount int32", "6 removeVirusCount int32"}},
      {"MultiGameBreakBlockSigS",
       {"1 userNo int64", "2 blockList repeated BlockInfo", "3 broadcastInfo BreakBlockBroadcastInfo",
        "4 edgeList repeated EdgeInfo"}},
      {"MultiGameSkillSigC",
       {"1 blockStatus BlockStatus", "2 blockType BlockType", "3 pos repeated Position",
        "4 statusInfoList repeated BlockStatusInfo", "5 characterSlot int32", "6 beforeBlockType BlockType"}},
      {"MultiGameSkillSigS",
       {"1 blockStatus BlockStatus", "2 blockType BlockType", "3 pos repeated Position",
        "4 statusInfoList repeated BlockStatusInfo"}},
      {"SkillActiveSigC", {"1 characterSlot int32", "2 skillMotionTime float"}},
      {"SkillActiveSigS",
       {"1 userNo int64", "2 characterSlot int32", "3 skillBaseData repeated SkillBaseData",
        "4 newLines repeated BlockInfo", "5 newEdgeH repeated EdgeInfo", "6 newEdgeV repeated EdgeInfo",
        "7 skillGauge float", "8 onlySkillMotion bool"}},
      {"SkillBaseAttackSigC", {}},
      {"SkillBaseAttackSigS", {"1 userNo int64"}},
      {"MultiGameNewLineSigS",
       {"1 userNo int64", "2 skillSig bool", "3 newLines repeated BlockInfo", "4 clientDisplayedVirusCount int32",
        "5 newEdgeH repeated EdgeInfo", "6 newEdgeV repeated EdgeInfo", "7 isRegenDefense bool",
        "8 isBySubSkill bool"}},
      {"SkillSubSigS",
       {"1 userNo int64", "2 characterSlot int32", "3 skillBaseData repeated SkillBaseData",
        "4 pos repeated Position"}},
      {"SkillEndSigS", {"1 userNo int64", "2 characterSlot int32", "3 skillBaseData repeated SkillBaseData"}},
      {"BreakBlockBroadcastInfo",
       {"1 attackGauge int32", "2 skillGauge int32", "3 remainingCurrentVirusCount int32",
        "4 gainSkillGauge float"}},
      {"newLinesGuideSigS", {"1 nowSuperiorityUserNo int64", "2 regenMilliSecond int32", "3 regenLine int32"}},
      {"LastLinesSigC", {"1 line int32", "2 blockCount int32"}},
      {"MultiGamePingSigC", {}},
      {"MultiGamePingSigS", {}},
      {"MultiGameRegenMapAlertS", {}},
      {"MultiGameContinueReq1_2", {}},
      {"MultiGameContinueRes1_2",
       {"1 error ErrorCode", "2 matchingUserMap map<int64, MatchingInfo>", "3 myMapData bytes",
        "4 opponentMapData bytes"}},
      {"MultiGameBlockDropMsgC1_2", kBlockList1},
      {"MultiGameBlockDropMsgS1_2", kUserBlockList},
      {"GamePillMsg", {"1 blockInfo BlockInfo"}},
      {"MultiGameClientBlockMapMsgS", {}},
      {"MultiGameClientBlockMapMsgC", {"1 blockInfo repeated BlockInfo"}},
      {"MultiGameLayPillSig", kBlockList1},
      {"MultiGameBroadCastSigC", kBlockList1},
      {"MultiGameBroadCastSigS", kUserBlockList},
      {"MultiGameDebugSigC", {"1 SigKey string"}},
      {"MultiGameDebugSigS", {"1 error ErrorCode", "2 SigKey string"}},
      {"MultiGameAfterBreakBlockSigC", kBlockList1},
      {"MultiGameContinueSkillSigC", {}},
      {"MultiGameUserDisconnectSigS", {"1 userNo int64"}},
      {"MultiGameSkillUsedSigC", {"1 rewardType RewardType"}},
      {"MultiGameMatchingStatusSigC", {"1 matchingStatus MatchingStatus"}},
      {"MultiGameUserReadySigC", kGameMode},
      {"MultiGameUserReadySigS", kGameMode},
      {"MultiGameSkillSigC1_3_5", kSkillReport},
      {"MultiGameSkillSigS1_3_5", kSkillReport},
  };
  ExpectMessages("Multi.proto", expected);
  // Protobuf encodes a map as a repeated nested entry message with the key at field 1 and the
  // value at field 2. Each of the two answers has its own nested entry type of the same name, and
  // the map sits at field 1 in the first answer but at field 2 in the second, after the error.
  ExpectMapEntry("UserMatchingRes", "matchingUserMap", "MatchingUserMapEntry");
  ExpectMapEntry("MultiGameContinueRes1_2", "matchingUserMap", "MatchingUserMapEntry");
}

// Samples the index at both ends and in between, counted from 0 in the list above. A message added
// or removed in the middle shows up here as a wrong name at 25, 30 or 50.
TEST(MultiSchemaTest, WireNames) {
  ExpectWireNames({
      {10, 0, "MultiSkillInfo"},
      {10, 4, "UserMatchingRes"},
      {10, 25, "newLinesGuideSigS"},
      {10, 30, "MultiGameContinueReq1_2"},
      {10, 50, "MultiGameSkillSigS1_3_5"},
  });
}

// Nested lengths count everything inside them. In the first case the map entry is 0x22, or 34
// bytes: 10 for the key with its tag, 2 for the value's tag and length, and 22 for the value.
// Those 22 are 10 for the user number, 6 for the character and 2 each for the three gauges and
// points of 100 (0x64).
TEST(MultiSchemaTest, GoldenEncodings) {
  // A float tag is the field number times 8 plus 5: currentAp is field 12, so 12 * 8 + 5 = 101 =
  // 0x65, followed by four bytes, lowest first. 1.5 is exact (0x3FC00000), while 7.9 and 0.7 are
  // rounded to the nearest single, so their bytes hold only for float and not for double. Negative
  // int32 values are sign-extended to 64 bits before encoding, which is why -15 takes ten bytes,
  // starting with 0xF1. Larger enum numbers split like other varints: 0xD1 0x17 is 81 + 23 * 128 =
  // 3025.
  const Golden cases[] = {
      // The tutorial opponent: the largest int64 as map key and user number (nine-byte varints).
      {"UserMatchingRes",
       R"(matchingUserMap { key: 9223372036854775807
                            value { userNo: 9223372036854775807 maxAp: 100 mmrPoints: 100 maxSp: 100
                                    characterData { characterCode: 7 rank: 1 } } }
          mapData: "\001\002")",
       {0x0A, 0x22, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x12, 0x16, 0x08, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x1A, 0x04, 0x08, 0x07, 0x10, 0x01, 0x20, 0x64, 0x28, 0x64,
        0x50, 0x64, 0x12, 0x02, 0x01, 0x02}},
      {"MultiGameContinueRes1_2", R"(error: NETWORK_ERROR matchingUserMap { key: 1 value { userNo: 1 } })",
       {0x08, 0x09, 0x12, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x01}},
      // Gauges are floats (wire type 5, little-endian IEEE single).
      {"MatchingInfo", "currentAp: 7.9", {0x65, 0xCD, 0xCC, 0xFC, 0x40}},
      {"SkillActiveSigC", "characterSlot: 0 skillMotionTime: 0.7", {0x15, 0x33, 0x33, 0x33, 0x3F}},
      {"MultiGameBreakBlockSigS", "userNo: 3 broadcastInfo { gainSkillGauge: 1.5 }",
       {0x08, 0x03, 0x1A, 0x05, 0x25, 0x00, 0x00, 0xC0, 0x3F}},
      // A negative rating change is a ten-byte varint.
      {"MatchingEndInfo",
       "userNo: 2 resultType: MULTI_RESULT_LOSE mmrPoints: -15 beforLeagueGrade: 3 afterLeagueGrade: 2",
       {0x08, 0x02, 0x10, 0x03, 0x30, 0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x38, 0x03, 0x40,
        0x02}},
      // Field 3 follows field 1; there is no field 2.
      {"MultiGameResultSigS", "resultType: MULTI_RESULT_WIN exp: 5", {0x08, 0x02, 0x18, 0x05}},
      {"MultiGameDebugSigS", R"(SigKey: "AttackFull")",
       {0x12, 0x0A, 'A', 't', 't', 'a', 'c', 'k', 'F', 'u', 'l', 'l'}},
      {"MultiGameSkillUsedSigC", "rewardType: M_PEER_REGEN_LINE", {0x08, 0xD1, 0x17}},
      {"MultiGameSkillSigC1_3_5",
       "afterBlockList { blockType: BLOCK_TYPE_HELP_RANDOM colorType1: COLOR_TYPE_RED hp: 1 } isChagne: true "
       "characterCode: 7",
       {0x12, 0x07, 0x08, 0xCD, 0x08, 0x10, 0x01, 0x40, 0x01, 0x20, 0x01, 0x30, 0x07}},
      {"newLinesGuideSigS", "nowSuperiorityUserNo: 42", {0x08, 0x2A}},
      {"MultiGameUserReadySigC", "gameMode: GAME_MODE_MULTI", {0x08, 0x02}},
      // No breakable row: line -1 is a ten-byte varint; a count of 0 is not written.
      {"LastLinesSigC", "line: -1 blockCount: 0",
       {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      // Values at their default, and messages without fields, travel as an empty body.
      {"MultiGameMatchingStatusSigC", "matchingStatus: MATCHING_STATUS_USER_MATCHING_INFO", {}},
      {"UserMatchingReq", "gameMode: GAME_MODE_NONE", {}},
      {"MultiGameContinueReq1_2", "", {}},
      {"SkillBaseAttackSigC", "", {}},
      {"MultiGameRegenMapAlertS", "", {}},
      {"MultiGameContinueSkillSigC", "", {}},
  };
  // Cases are independent, so a new one can be added anywhere; a message may appear with several
  // inputs.
  for (const Golden& golden : cases) ExpectGolden(golden);
}

}  // namespace
}  // namespace tavor::schema_shape
