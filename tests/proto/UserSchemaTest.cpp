// User.proto against the generated descriptors: the message order is the wire
// identity (msg_index), so each message is checked at its index; and the wire
// form of the messages whose encoding matters, against hand-written bytes.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "User.pb.h"
#include "proto/messages/MessageConventions.h"
#include "proto/SchemaShape.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

namespace tavor::schema_shape {
namespace {

// Expected fields of a message without any; the result-code test also uses it for a message that
// must carry no result code.
const std::vector<std::string> kNone = {};
// Shared by ReceiveContentRewardReq and ContentRewardReceivedStatusReq, whose single field is the
// same.
const std::vector<std::string> kRewardIdx = {"1 rewardIdx int32"};
// The texts hold the numbers 2 and 3, so this tail fits only messages with one field in front, as
// ProfileReq and FriendBattleSendSigC have. ReceiveFriendBattleSigC has the same fields at 3 and 4
// and spells them out.
const std::vector<std::string> kLinkedBy = {"2 isLinkedZinnet bool", "3 isLinkedFacebook bool"};

// head is taken by value, so the copy grows and the shared tail stays as it is. With({"1 userNo
// int64"}, kLinkedBy) gives three texts numbered 1, 2 and 3.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The 98 messages of the file in protocol order.
const std::vector<MessageShape>& UserMessages() {
  // A row's position is the message's index, so rows may not be sorted or grouped, and names keep
  // the schema's spelling, SingleProgessStateData included. The texts must match DescribeField
  // letter for letter. The table is built on the first call, which comes from a running test; by
  // then kNone, kRewardIdx, kLinkedBy and kError are constructed, and later calls reuse the same
  // vector.
  static const std::vector<MessageShape> messages = {
      {"kickRelaySig", kNone},
      {"SingleProgessStateData",
       {"1 totalStars int32", "2 worldMap map<int32, World>", "3 chapterMap map<int32, Chapter>",
        "4 stageMap map<string, Stage>", "5 lastClearedStage Stage", "6 questionBoxStage Stage",
        "7 questionBoxEndTime int64"}},
      {"MultiProgessStateData",
       {"1 leagueGrade int32", "2 mmrPoints int32", "3 leagueBoxKeys int32", "4 tutorial bool",
        "5 maxMmrPoints int32", "6 maxLeagueGrade int32", "7 maxWinSuccessive int32"}},
      {"GameProgressStateData",
       {"1 singleProgressState SingleProgessStateData", "2 multiProgressState MultiProgessStateData"}},
      {"OwnedCharactersData",
       {"1 characterList repeated CharacterData",
        "2 equippedCharacterMap map<int32, OwnedCharactersData.equipSlotMap>",
        "3 characterCostumeMap map<int32, OwnedCharactersData.costumList>"},
       {{"equipSlotMap", {"1 slotMap map<int32, int32>"}},
        {"costumList", {"1 costumList repeated int32 packed"}}}},
      {"EditNicknameReq", {"1 nickname string"}},
      {"EditNicknameRes", {"1 error ErrorCode", "2 nickname string"}},
      {"CharacterData",
       {"1 characterCode CharacterCode", "2 rank int32", "3 rankUpGauge int32",
        "4 characterCostumeType CharacterCostumeType"}},
      {"CharacterCostumeChangeReq",
       {"1 gameMode GameMode", "2 changeCharacterCode int32", "3 characterCostumeType CharacterCostumeType"}},
      {"CharacterCostumeChangeRes", kError},
      {"EquipCharacterReq", {"1 gameMode GameMode", "2 characterSlot int32", "3 changeCharacterCode int32"}},
      {"EquipCharacterRes", {"1 error ErrorCode", "2 ownedCharactersData OwnedCharactersData"}},
      {"ScoutReq", {"1 payItemType ItemType"}},
      {"ScoutRes",
       {"1 error ErrorCode", "2 newCharacter CharacterBaseData", "3 upgradeCharacter CharacterData",
        "4 propertyData UserPropertyData", "5 scoutGroup int32", "6 itemInfo repeated ItemData",
        "7 remainGachaTicket int32"}},
      {"ScoutPercentData", {"1 characterCode CharacterCode", "2 percent double"}},
      {"ScoutPercentReq", {"1 scoutType ScoutType"}},
      {"ScoutPercentRes", {"1 error ErrorCode", "2 scoutPercentData repeated ScoutPercentData"}},
      {"ScoutTutorialReq", {"1 chooseCharacterCode int32"}},
      {"ScoutTutorialRes", {"1 error ErrorCode", "2 newCharacter CharacterBaseData"}},
      {"PickScoutCharacterCostumeReq", {"1 characterCode CharacterCode"}},
      {"PickScoutCharacterCostumeRes",
       {"1 error ErrorCode", "2 characterCode CharacterCode", "3 characterCostumeType CharacterCostumeType"}},
      {"EquipBadgeReq", {"1 badgeType BadgeType"}},
      {"EquipBadgeRes", {"1 error ErrorCode", "2 badgeType BadgeType"}},
      {"BadgeViewSig", {"1 badgeType BadgeType"}},
      {"OpenLeagueBoxReq", {"1 leagueGrade LeagueGrade"}},
      {"OpenLeagueBoxRes",
       {"1 error ErrorCode", "2 leagueRewardBox LeagueRewardBox", "3 rewardData repeated RewardData"}},
      {"LeagueBoxRewardTimeReq", kNone},
      {"LeagueBoxRewardTimeRes", {"1 error ErrorCode", "2 remainingTime int64"}},
      {"CompleteTutorialReq", {"1 tutorialEventIdList repeated int32 packed"}},
      {"CompleteTutorialRes", kError},
      {"CollectWorldMapRewardReq", {"1 coinValue int32", "2 worldCoin int32"}},
      {"CollectWorldMapRewardRes", {"1 error ErrorCode", "2 propertyData UserPropertyData"}},
      {"StartMultiTutorialReq", {"2 mapId string"}},
      {"StartMultiTutorialRes", {"1 error ErrorCode", "2 mapData bytes"}},
      {"GameLoginReq",
       {"1 baasUserId string", "2 halvernAccountId string", "3 appStore string", "4 appVersion string",
        "5 deviceId string", "6 deviceModel string", "7 deviceCountry string", "8 deviceLanguage string",
        "9 userCountry string", "10 userLanguage string", "11 utcOffset string", "12 osVersion string",
        "13 eulaType string", "14 totalDiamonds int32", "15 freeDiamonds int32"}},
      {"GameLoginRes",
       {"1 error ErrorCode", "2 userNo int64", "3 nickname string", "4 thumbnail string",
        "5 badgeDataList repeated UserBadgeData", "6 mainSns string", "7 propertyData UserPropertyData",
        "8 gameItemDataMap map<int32, ItemData>", "9 progressState GameProgressStateData",
        "10 ownedCharacters OwnedCharactersData", "11 tutorialEventIdList repeated int32 packed",
        "12 worldCoin int32", "13 scoutGroup int32", "14 enableAppReview bool", "15 isLinkedZinnet bool",
        "16 isLinkedFacebook bool", "17 gameMode GameMode", "18 hideLeagueRankDisplay bool",
        "19 isNewDevice bool"}},
      {"EventStageProgressStateData", {"1 eventId int32", "2 stageMap map<string, Stage>"}},
      {"SetHalvernAccountInfoReq", {"1 halvernAccountId string", "2 userCountry string", "3 eulaType string"}},
      {"SetHalvernAccountInfoRes", {"1 error ErrorCode", "2 mainSns string"}},
      {"DeactivateAccountReq", {"1 baasUserId string"}},
      {"DeactivateAccountRes", kError},
      {"ProfileReq", With({"1 userNo int64"}, kLinkedBy)},
      {"ProfileRes",
       {"1 error ErrorCode", "2 nickname string", "3 thumbnail string", "4 badge UserBadgeData",
        "5 friendshipMap map<string, string>", "6 isCooldownSendingHeart bool", "7 lastAccessTime string",
        "8 totalStars int32", "9 currentStage int32", "10 mmrPoints int32", "11 highestMmrPoints int32",
        "12 leagueGrade int32", "13 mostMultiModeStreakWins int32", "14 ownedBadgeList repeated UserBadgeData",
        "15 lastSeasonMmrPoint int32"}},
      {"SetEnablePushNotificationReq", {"1 enable bool"}},
      {"SetEnablePushNotificationRes", kError},
      {"ConnectedFriendListReq", {"1 includeZinnetFriends bool", "2 includeFBFriends bool"}},
      {"ConnectedFriendListRes", {"1 error ErrorCode", "2 connectedFriendList repeated ConnectedFriendData"}},
      {"ConnectedFriendData",
       {"1 userNo int64", "2 nickname string", "3 thumbnail string", "4 badge UserBadgeData", "5 mmrPoints int64",
        "6 leagueGrade int32", "7 state int32", "8 friendshipType string", "9 snsUserId string"}},
      {"FriendBattleSendSigC", With({"1 friendUserNo int64"}, kLinkedBy)},
      {"FriendBattleCancelSigC", {"1 friendUserNo int64"}},
      {"ReceiveFriendBattleSigS",
       {"1 friendUserNo int64", "2 characterCode int32", "3 nickName string", "4 badgeData UserBadgeData"}},
      {"ReceiveFriendBattleRelaySig",
       {"1 friendUserId string", "2 friendUserNo int64", "3 characterCode int32", "4 nickName string",
        "5 appVersion string", "6 badgeData UserBadgeData"}},
      {"ReceiveFriendBattleSigC",
       {"1 resultCode int32", "2 friendUserNo int64", "3 isLinkedZinnet bool", "4 isLinkedFacebook bool"}},
      {"FriendBattleInfoSigS", {"1 resultCode int32", "2 roomName string"}},
      {"ChangeThumbnailReq", {"1 thumbnail string"}},
      {"ChangeThumbnailRes", kError},
      {"SetOptOutMsg",
       {"1 isOptOut bool", "2 baasUserId string", "3 attributionAdId string", "4 idfa string", "5 adId string"}},
      {"SyncPropertySig", {"1 propertyData UserPropertyData"}},
      {"NickChangedByAdminSig", {"1 reason string"}},
      {"SetLanguageReq", {"1 language string"}},
      {"SetLanguageRes", kError},
      {"NetworkSigS", kError},
      {"NoticeSigRelay",
       {"1 version string", "2 notiMsg repeated NotiMsgCode packed", "3 appStore string",
        "4 contentVersion string"}},
      {"NoticeSigS", {"1 notiMsg repeated NotiMsgCode packed", "2 contentVersion string"}},
      {"UserLocationSigC", {"1 locationCode UserLocationCode"}},
      {"SyncSpecialOfferPurchaseSigS",
       {"1 error ErrorCode", "2 productId string", "4 updateYmdtUnix int64", "5 saleRount int32"}},
      {"SyncSpotDiamondPurchaseSigS",
       {"1 error ErrorCode", "2 productId string", "3 eventId int32", "4 totalCount int32"}},
      {"KestraPurchaseCallbackSigS",
       {"1 market string", "2 userId string", "3 userNo int64", "4 userDb string", "5 productId string",
        "6 receivedYmdtUnix int64"}},
      {"KestraPurchaseCallbackAckSigS", kNone},
      {"ScoutReqResult", kNone},
      {"ReceiveFriendBattleRelaySig1_1",
       {"1 friendUserId string", "2 friendUserNo int64", "3 thumbnail string", "4 nickName string",
        "5 appVersion string", "6 badgeData UserBadgeData"}},
      {"ReceiveFriendBattleSigS1_1",
       {"1 friendUserNo int64", "2 thumbnail string", "3 nickName string", "4 badgeData UserBadgeData",
        "5 friendshipType string", "6 snsUserId string"}},
      {"ScoutBannerSigC", {"1 scoutType ScoutType"}},
      {"ScoutBannerSigS", {"1 error ErrorCode", "2 bannerUrl string", "3 message string"}},
      {"BoxInitCoolTimeData1_2",
       {"1 currentInitCount int32", "2 todayInitCout int32", "3 OriginalCost int32", "4 SaleCost int32"}},
      {"BoxPassData1_2",
       {"1 productId int32", "2 hour int32", "3 originalCost int32", "4 saleCost int32", "5 isFree bool"}},
      {"BoxPass1_2",
       {"1 originalCount int32", "2 passCount int32", "3 getFreeItem bool",
        "4 boxPassData1_2 repeated BoxPassData1_2"}},
      {"LeagueBoxRewardTimeRes1_2",
       {"1 error ErrorCode", "2 boxCoolTimeEndTime int64", "3 boxInitCoolTimeData1_2 BoxInitCoolTimeData1_2",
        "4 currentLeagueKey int32", "5 leageKeyMax int32", "6 openBoxReward bool"}},
      {"LeagueBoxInitCoolTimeReq1_2", kNone},
      {"LeagueBoxInitCoolTimeRes1_2",
       {"1 error ErrorCode", "2 currentInitCount int32", "3 transactionId string", "4 currentLeagueKey int32",
        "5 leageKeyMax int32"}},
      {"LeagueBoxPassPurchaseReq1_2", {"1 productId int32"}},
      {"LeagueBoxPassPurchaseRes1_2",
       {"1 error ErrorCode", "2 passEndTime int64", "3 transactionId string", "4 currentLeagueKey int32",
        "5 leageKeyMax int32"}},
      {"OpenLeagueBoxReq1_2", kNone},
      {"OpenLeagueBoxRes1_2",
       {"1 error ErrorCode", "2 previewData repeated RewardData", "3 rewardData repeated RewardData"}},
      {"SelectOpenLeagueBoxReq1_2", kNone},
      {"SelectOpenLeagueBoxRes1_2", {"1 error ErrorCode", "2 itemIdx int32", "3 isNextBoxOpen bool"}},
      {"ScoutRes1_2",
       {"1 error ErrorCode", "2 upgradeCharacter CharacterData", "3 propertyData UserPropertyData",
        "4 remainGachaTicket int32", "5 itemInfo repeated ItemData", "6 scoutGroup ScoutGroup"}},
      {"HiddenStageRewardReq", {"1 worldIndex int32"}},
      {"HiddenStageRewardRes",
       {"1 error ErrorCode", "2 propertyData UserPropertyData", "3 rewardList repeated RewardData"}},
      {"SnsResetOnMemorySig", {"1 snsType SnsType"}},
      {"ReceiveContentRewardReq", kRewardIdx},
      {"ReceiveContentRewardRes",
       {"1 error ErrorCode", "2 rewardIdx int32", "3 propertyData UserPropertyData",
        "4 rewardList repeated RewardData"}},
      {"ContentRewardReceivedStatusReq", kRewardIdx},
      {"ContentRewardReceivedStatusRes",
       {"1 error ErrorCode", "2 rewardIdx int32", "3 rewardedCount int32", "4 maxRewardLimit int32",
        "5 rewardGroupId int32"}},
      {"SyncPropertyReq", kNone},
      {"SyncPropertyRes",
       {"1 error ErrorCode", "2 propertyData UserPropertyData", "3 ownedItemMap map<int32, ItemData>"}},
      {"ScoutDataReq", kNone},
      {"ScoutDataRes", {"1 error ErrorCode", "2 data ScoutGroup", "3 property UserPropertyData"}},
  };
  // The reference stays valid for the whole run because the table is static.
  return messages;
}

// The last list is empty: User.proto declares no top-level enum of its own, so types such as
// ErrorCode in its fields come from the imports. The three imports are compared in this order.
TEST(UserSchemaTest, Header) {
  ExpectHeader({"User.proto", {"Common.proto", "GameBase.proto", "Result.proto"}, {}});
}

TEST(UserSchemaTest, MessagesInProtocolOrder) {
  // Pins the table's own length first. ExpectMessages only compares table and file with each
  // other, so a message removed from both would otherwise pass.
  ASSERT_EQ(UserMessages().size(), 98u);
  // Nested messages are checked along the way: OwnedCharactersData is the one row with a nested
  // list, equipSlotMap and costumList.
  ExpectMessages("User.proto", UserMessages());
}

// ExpectMessages counts map entries but never looks at their names, so this test covers them.
// protoc derives the name from the field: the first letter is raised and Entry appended, so
// worldMap becomes WorldMapEntry.
TEST(UserSchemaTest, MapEntriesAndNestedOrder) {
  // Entry names are local to their message, which is why StageMapEntry may appear for two
  // messages. equipSlotMap, itself nested, is addressed through its outer message.
  const struct {
    const char* message;
    const char* field;
    const char* entry;
  } maps[] = {
      {"SingleProgessStateData", "worldMap", "WorldMapEntry"},
      {"SingleProgessStateData", "chapterMap", "ChapterMapEntry"},
      {"SingleProgessStateData", "stageMap", "StageMapEntry"},
      {"OwnedCharactersData", "equippedCharacterMap", "EquippedCharacterMapEntry"},
      {"OwnedCharactersData", "characterCostumeMap", "CharacterCostumeMapEntry"},
      {"OwnedCharactersData.equipSlotMap", "slotMap", "SlotMapEntry"},
      {"GameLoginRes", "gameItemDataMap", "GameItemDataMapEntry"},
      {"EventStageProgressStateData", "stageMap", "StageMapEntry"},
      {"ProfileRes", "friendshipMap", "FriendshipMapEntry"},
      {"SyncPropertyRes", "ownedItemMap", "OwnedItemMapEntry"},
  };
  // ExpectMapEntry asserts inside its own body, so a row that fails does not stop the next one.
  for (const auto& map : maps) ExpectMapEntry(map.message, map.field, map.entry);

  // The nested order is part of the descriptor: declared messages, then the
  // entries of the map fields in field order.
  const google::protobuf::Descriptor* owned = pb::OwnedCharactersData::descriptor();
  // All nested types are collected here, entries included, because ExpectMessages sees declared
  // messages and entries apart and so cannot notice how they are ordered against each other.
  std::vector<std::string> nested;
  for (int i = 0; i < owned->nested_type_count(); ++i) nested.push_back(owned->nested_type(i)->name());
  // The first two are written in the schema; the last two stem from map fields 2 and 3.
  EXPECT_EQ(nested, (std::vector<std::string>{"equipSlotMap", "costumList", "EquippedCharacterMapEntry",
                                              "CharacterCostumeMapEntry"}));
}

// Every reply (a name ending in Res, revision suffix or not) and four signals
// carry their result as field 1; no other field of the file is a result code.
TEST(UserSchemaTest, ResultCodeOnlyAsFieldOneOfRepliesAndFourSignals) {
  // regex_match tests the whole name. Res must stand at the end or be followed only by a suffix
  // such as 1_2: ScoutRes and ScoutRes1_2 match, while ScoutReqResult and SnsResetOnMemorySig do
  // not.
  const std::regex reply("^.*Res(1_[0-9]+)?$");
  // Signals that carry a result without being replies. They are listed by name because nothing in
  // their names sets them apart from signals without one.
  const std::set<std::string> signals = {"NetworkSigS", "SyncSpecialOfferPurchaseSigS", "SyncSpotDiamondPurchaseSigS",
                                         "ScoutBannerSigS"};
  const google::protobuf::FileDescriptor* file = FindFile("User.proto");
  ASSERT_NE(file, nullptr);
  int replies = 0;
  for (int i = 0; i < file->message_type_count(); ++i) {
    const google::protobuf::Descriptor& message = *file->message_type(i);
    const bool isReply = std::regex_match(message.name(), reply);
    if (isReply) ++replies;
    // Collects every match instead of stopping at the first, so a second result code in one
    // message fails too.
    std::vector<std::string> resultFields;
    for (int f = 0; f < message.field_count(); ++f) {
      // Null for fields that are not enums. A result sent as a plain int32, like resultCode in
      // FriendBattleInfoSigS, is therefore not counted.
      const google::protobuf::EnumDescriptor* type = message.field(f)->enum_type();
      if (type != nullptr && type->name() == "ErrorCode") resultFields.push_back(DescribeField(*message.field(f)));
    }
    const bool carries = isReply || signals.contains(message.name());
    // Comparing with kError fixes the number, name and type of the field at once: "1 error
    // ErrorCode". For the rest the list must be empty.
    EXPECT_EQ(resultFields, carries ? kError : kNone) << message.name();
  }
  // Proves that the pattern found the replies: 26 plain names and 6 with a revision suffix. A new
  // reply has to raise this number.
  EXPECT_EQ(replies, 32);
}

// A message is named on the wire by (13, index); index 98 names nothing.
TEST(UserSchemaTest, WireNames) {
  // A sample in free order rather than all 98 messages; MessagesInProtocolOrder covers the full
  // sequence. These rows add the registry: RegisterGameProtocols has to give User.proto the file
  // id 13, and the lookup has to work both ways. The index past the end is tried for every row.
  ExpectWireNames({
      {13, 0, "kickRelaySig"},
      {13, 4, "OwnedCharactersData"},
      {13, 7, "CharacterData"},
      {13, 34, "GameLoginReq"},
      {13, 35, "GameLoginRes"},
      {13, 57, "SyncPropertySig"},
      {13, 58, "NickChangedByAdminSig"},
      {13, 61, "NetworkSigS"},
      {13, 63, "NoticeSigS"},
      {13, 65, "SyncSpecialOfferPurchaseSigS"},
      {13, 45, "ConnectedFriendListReq"},
      {13, 52, "ReceiveFriendBattleSigC"},
      {13, 53, "FriendBattleInfoSigS"},
      {13, 69, "ScoutReqResult"},
      {13, 71, "ReceiveFriendBattleSigS1_1"},
      {13, 77, "LeagueBoxRewardTimeRes1_2"},
      {13, 83, "OpenLeagueBoxRes1_2"},
      {13, 85, "SelectOpenLeagueBoxRes1_2"},
      {13, 86, "ScoutRes1_2"},
      {13, 97, "ScoutDataRes"},
  });
}

// Each case is checked in both directions by ExpectGolden. A tag is the field number times 8 plus
// the wire type: 0 for varints, 1 for doubles, 2 for strings, bytes and nested messages. Field 2
// as a varint is 0x10, as a string 0x12. Fields are written in number order whatever the order in
// the text, so in the ScoutRes1_2 case field 2 comes before field 3 although the text names
// propertyData first.
TEST(UserSchemaTest, GoldenEncodings) {
  // Varints hold seven bits per byte, lowest first, with the top bit set while more follow. Code
  // 1003 is 7 * 128 + 107, so it becomes 0xEB 0x07. Field 17 has tag 17 * 8 = 136 and needs two
  // bytes, 0x88 0x01, where field 15 still fits in one (0x78). A nested message has its length
  // after the tag. Map entries write key and value even at zero, so slot 0 appears as 0x08 0x00,
  // while a plain field at zero is left out.
  const Golden cases[] = {
      // No field 1: the map id is field 2 (tag 18).
      {"StartMultiTutorialReq", R"(mapId: "m1")", {0x12, 0x02, 'm', '1'}},
      {"StartMultiTutorialRes", R"(error: NONE mapData: "\001\002")", {0x12, 0x02, 0x01, 0x02}},
      // Coin 3 picked up after coins 1 and 2: bits 0 to 2.
      {"CollectWorldMapRewardReq", "coinValue: 10 worldCoin: 7", {0x08, 0x0A, 0x10, 0x07}},
      // Taking the costume off sends type 0, which stays off the wire.
      {"CharacterCostumeChangeReq",
       "gameMode: GAME_MODE_SINGLE changeCharacterCode: 3 characterCostumeType: COSTUME_TYPE_NONE",
       {0x08, 0x01, 0x10, 0x03}},
      {"EquipCharacterReq", "gameMode: GAME_MODE_MULTI characterSlot: 1 changeCharacterCode: 1003",
       {0x08, 0x02, 0x10, 0x01, 0x18, 0xEB, 0x07}},
      // A ticket draw pays with ITEM_TYPE_GAME_ITEM (4), not a ticket code.
      {"ScoutReq", "payItemType: ITEM_TYPE_GAME_ITEM", {0x08, 0x04}},
      // A rate is a double (wire type 1, little-endian IEEE).
      {"ScoutPercentData", "characterCode: CHARACTER_CODE_DR_07 percent: 0.5",
       {0x08, 0x07, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F}},
      // A reply at error 5000 still carries its wallet; ticket count 0 is absent.
      {"ScoutRes1_2",
       "error: OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL propertyData { coins: 5 } remainGachaTicket: 0 "
       "upgradeCharacter { characterCode: CHARACTER_CODE_DR_07 rank: 5 }",
       {0x08, 0x88, 0x27, 0x12, 0x04, 0x08, 0x07, 0x10, 0x05, 0x1A, 0x02, 0x08, 0x05}},
      // A refused invitation: result 1, the inviter, the answering player's links.
      {"ReceiveFriendBattleSigC", "resultCode: 1 friendUserNo: 300 isLinkedFacebook: true",
       {0x08, 0x01, 0x10, 0xAC, 0x02, 0x20, 0x01}},
      // The outcome carries a result code as a plain int32 (5043 here).
      {"FriendBattleInfoSigS", R"(resultCode: 5043 roomName: "r1")", {0x08, 0xB3, 0x27, 0x12, 0x02, 'r', '1'}},
      {"FriendBattleSendSigC", "friendUserNo: 7 isLinkedZinnet: true", {0x08, 0x07, 0x10, 0x01}},
      // Rating points are int64, the league an int32, the friendship a name.
      {"ConnectedFriendData", R"(mmrPoints: 1 state: 1 friendshipType: "GAME")",
       {0x28, 0x01, 0x38, 0x01, 0x42, 0x04, 'G', 'A', 'M', 'E'}},
      // A miss (item 11000) laid out as candidate 2.
      {"OpenLeagueBoxRes1_2", "previewData { itemId: 11000 idx: 2 }", {0x12, 0x05, 0x08, 0xF8, 0x55, 0x20, 0x02}},
      {"SelectOpenLeagueBoxRes1_2", "itemIdx: 3 isNextBoxOpen: true", {0x10, 0x03, 0x18, 0x01}},
      {"LeagueBoxInitCoolTimeRes1_2", R"(currentInitCount: 2 transactionId: "t")",
       {0x10, 0x02, 0x1A, 0x01, 't'}},
      {"NetworkSigS", "error: UNDER_MAINTENANCE", {0x08, 0xD0, 0x0F}},
      // Field 3 is skipped: 2, then 4 and 5.
      {"SyncSpecialOfferPurchaseSigS", R"(productId: "p" updateYmdtUnix: 1 saleRount: 2)",
       {0x12, 0x01, 'p', 0x20, 0x01, 0x28, 0x02}},
      // Field numbers past 15 take two-byte tags.
      {"GameLoginRes", "userNo: 1 gameMode: GAME_MODE_MULTI isNewDevice: true",
       {0x10, 0x01, 0x88, 0x01, 0x02, 0x98, 0x01, 0x01}},
      // UTC-5 as the client writes it.
      {"GameLoginReq", R"(utcOffset: "-05:00:00" freeDiamonds: 3)",
       {0x5A, 0x09, '-', '0', '5', ':', '0', '0', ':', '0', '0', 0x78, 0x03}},
      {"ProfileRes", R"(friendshipMap { key: "GAME" value: "x" } lastSeasonMmrPoint: 1)",
       {0x2A, 0x09, 0x0A, 0x04, 'G', 'A', 'M', 'E', 0x12, 0x01, 'x', 0x78, 0x01}},
      // A cooldown end in epoch milliseconds (1700000000000) is a six-byte varint.
      {"LeagueBoxRewardTimeRes1_2", "boxCoolTimeEndTime: 1700000000000 boxInitCoolTimeData1_2 { SaleCost: 30 }",
       {0x10, 0x80, 0xD0, 0x95, 0xFF, 0xBC, 0x31, 0x1A, 0x02, 0x20, 0x1E}},
      // Character 7 owns the rare costume; its versus doctor slot holds 7.
      {"OwnedCharactersData",
       "characterCostumeMap { key: 7 value { costumList: 1 } } "
       "equippedCharacterMap { key: 2 value { slotMap { key: 0 value: 7 } } }",
       {0x12, 0x0A, 0x08, 0x02, 0x12, 0x06, 0x0A, 0x04, 0x08, 0x00, 0x10, 0x07, 0x1A, 0x07, 0x08, 0x07, 0x12, 0x03,
        0x0A, 0x01, 0x01}},
      // Values at their default, and messages without fields, travel as an
      // empty body.
      {"SetOptOutMsg", R"(isOptOut: false baasUserId: "" idfa: "")", {}},
      // An opt-out without any device identifier: fields 3 to 5 stay off.
      {"SetOptOutMsg", R"(isOptOut: true baasUserId: "u1" attributionAdId: "" adId: "")",
       {0x08, 0x01, 0x12, 0x02, 'u', '1'}},
      {"EquipBadgeReq", "badgeType: BADGE_TYPE_NONE", {}},
      {"kickRelaySig", "", {}},
      {"LeagueBoxRewardTimeReq", "", {}},
      {"KestraPurchaseCallbackAckSigS", "", {}},
      {"ScoutReqResult", "", {}},
      {"LeagueBoxInitCoolTimeReq1_2", "", {}},
      {"OpenLeagueBoxReq1_2", "", {}},
      {"SelectOpenLeagueBoxReq1_2", "", {}},
      {"SyncPropertyReq", "", {}},
      {"ScoutDataReq", "", {}},
  };
  // The scoped trace in ExpectGolden names the message and text, so a failing case can be found,
  // and the loop carries on with the rest.
  for (const Golden& golden : cases) ExpectGolden(golden);
}

// Repeated numbers and enums are written packed and read both ways.
TEST(UserSchemaTest, RepeatedNumbersArePackedAndReadUnpackedToo) {
  // Each row gives the text, the packed bytes and the unpacked bytes. Id 10061 is 78 * 128 + 77,
  // hence 0xCD 0x4E, and two such ids make a payload of 4 bytes. In GameLoginRes the list is field
  // 11, so the tags are 0x5A packed and 0x58 unpacked; its values 1 and 300 take 1 + 2 = 3 bytes.
  // A single value, as in NoticeSigRelay, is still written with a length. A zero inside a list, as
  // in costumList, is kept because its place counts.
  const PackedGolden cases[] = {
      // Tutorial ids 10061 and 10062: one field 1 of wire type 2 (tag 0x0A), or
      // two of wire type 0 (tag 0x08).
      {"CompleteTutorialReq", "tutorialEventIdList: [10061, 10062]", {0x0A, 0x04, 0xCD, 0x4E, 0xCE, 0x4E},
       {0x08, 0xCD, 0x4E, 0x08, 0xCE, 0x4E}},
      {"GameLoginRes", "tutorialEventIdList: [1, 300]", {0x5A, 0x03, 0x01, 0xAC, 0x02}, {0x58, 0x01, 0x58, 0xAC, 0x02}},
      {"NoticeSigS", "notiMsg: [NOTI_MAINTENANCE_BREAK, NOTI_UPDATE_REQUIRED]", {0x0A, 0x02, 0x09, 0x0B},
       {0x08, 0x09, 0x08, 0x0B}},
      {"NoticeSigRelay", "notiMsg: NOTI_USER_KICK", {0x12, 0x01, 0x0A}, {0x10, 0x0A}},
      {"OwnedCharactersData.costumList", "costumList: [0, 1]", {0x0A, 0x02, 0x00, 0x01}, {0x08, 0x00, 0x08, 0x01}},
  };
  // The unpacked bytes are only ever read; writing the message back has to give the packed form.
  for (const PackedGolden& golden : cases) ExpectPackedGolden(golden);

  // Both forms may come in one body; the values keep their order.
  const auto mixed = ParseMessage<pb::CompleteTutorialReq>(Bytes{0x0A, 0x01, 0x01, 0x08, 0x02, 0x0A, 0x01, 0x03});
  // The body is 0A 01 01 (a packed run with 1), 08 02 (a single 2) and 0A 01 03 (a packed run with
  // 3). Each piece appends to the same list. has_value() is asserted before the result is
  // dereferenced.
  ASSERT_TRUE(mixed.has_value());
  // Generated accessors are the field names in lower case. The values are copied into a vector to
  // compare them as a list.
  EXPECT_EQ(std::vector<int>(mixed->tutorialeventidlist().begin(), mixed->tutorialeventidlist().end()),
            (std::vector<int>{1, 2, 3}));
}

// Covers what a reader sees for fields that are not in the body and for field numbers that the
// schema does not declare.
TEST(UserSchemaTest, AbsentAndUndeclaredFields) {
  // A login reply without progress reads both records as all defaults.
  const auto login = ParseMessage<pb::GameLoginRes>(Bytes{0x10, 0x05});
  // The body is one field: tag 0x10 is field 2, userNo, with the value 5.
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->userno(), 5);
  // Message fields track presence, so an absent record can be told from one that was sent empty. A
  // plain int32 such as totalStars has no such mark and reads 0 in both cases.
  EXPECT_FALSE(login->has_progressstate());
  // Getters of an unset message field return a shared default instance, not null, so the chain of
  // calls works at any depth and leaves login unchanged.
  EXPECT_EQ(login->progressstate().singleprogressstate().totalstars(), 0);
  EXPECT_TRUE(login->progressstate().singleprogressstate().stagemap().empty());
  // Presence can be asked one level down as well, on a record that was never received.
  EXPECT_FALSE(login->progressstate().singleprogressstate().has_lastclearedstage());
  EXPECT_EQ(login->progressstate().multiprogressstate().mmrpoints(), 0);

  // The gap at field 3 of SyncSpecialOfferPurchaseSigS, and a field 20 of a
  // login reply, are skipped and not written back.
  const auto offer = ParseMessage<pb::SyncSpecialOfferPurchaseSigS>(Bytes{0x18, 0x05, 0x28, 0x02});
  // Tag 0x18 is field 3, which the message leaves undeclared, and 0x28 is field 5, saleRount. The
  // parse has to succeed in spite of the first.
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->salerount(), 2);
  // Only field 5 comes back out. Protobuf by default keeps unknown fields and writes them again,
  // so this outcome depends on ParseMessage or EncodeMessage dropping them.
  EXPECT_EQ(EncodeMessage(*offer), (Bytes{0x28, 0x02}));
  const auto later = ParseMessage<pb::GameLoginRes>(Bytes{0xA0, 0x01, 0x01, 0x10, 0x05});
  // Tag 0xA0 0x01 is 32 + 128 = 160, that is field 20 as a varint, with the value 1. It stands in
  // front of userNo, so the reader has to skip exactly that value and carry on with the known
  // field behind it.
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(EncodeMessage(*later), (Bytes{0x10, 0x05}));
}

}  // namespace
}  // namespace tavor::schema_shape
