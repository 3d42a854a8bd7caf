// Shape of the game protocol's schema files, checked against the generated
// descriptors: the message order is the protocol (msg_index), so every name is
// checked at its position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cheat.pb.h"
#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Result.pb.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace {

// Looks the file up among those compiled into the test binary and gives null for an unknown name.
// MessageNames and EnumNames dereference what they get, so they need a name that resolves.
const FileDescriptor* File(const char* name) {
  return DescriptorPool::generated_pool()->FindFileByName(name);
}

// Position in the result equals the message's index, so comparing whole lists catches a swap as
// well as a missing or added name.
std::vector<std::string> MessageNames(const FileDescriptor* file) {
  std::vector<std::string> names;
  for (int i = 0; i < file->message_type_count(); ++i) names.push_back(file->message_type(i)->name());
  return names;
}

std::vector<std::string> EnumNames(const FileDescriptor* file) {
  std::vector<std::string> names;
  for (int i = 0; i < file->enum_type_count(); ++i) names.push_back(file->enum_type(i)->name());
  return names;
}

}  // namespace

// Checks the frame of each schema file: package, syntax, imports in order and the number of
// messages and enums. The counts agree with the name lists in the tests below, 19 messages and 58
// enums for Common.proto and 34 messages for GameBase.proto, so adding a type means changing both
// places.
TEST(SchemaTest, FilesHavePackageImportsAndCounts) {
  struct Row {
    const char* file;
    std::vector<std::string> imports;
    int messages;
    int enums;
  };
  const Row rows[] = {
      {"Common.proto", {}, 19, 58},
      {"GameBase.proto", {"Common.proto", "Result.proto"}, 34, 2},
      {"Result.proto", {}, 0, 2},
      {"Cheat.proto", {}, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const FileDescriptor* file = File(row.file);
    // A missing file ends the whole test, so later rows are not reached.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), "com.ostrum.brisa.kvend.common.model.protocol");
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    std::vector<std::string> imports;
    for (int i = 0; i < file->dependency_count(); ++i) imports.push_back(file->dependency(i)->name());
    EXPECT_EQ(imports, row.imports);
    EXPECT_EQ(file->message_type_count(), row.messages);
    EXPECT_EQ(file->enum_type_count(), row.enums);
    EXPECT_EQ(file->service_count(), 0);
  }
}

// The index starts at 0: Position is 0 and PaymentInfo 18. Inserting a message anywhere but the
// end would shift the index of all that follow, and the comparison shows where.
TEST(SchemaTest, CommonMessagesInProtocolOrder) {
  const std::vector<std::string> expected = {
      "Position",  "BlockInfo", "MissionBlockType", "UserPropertyData", "UserHeartsData", "UserBadgeData", "BadgeData",
      "ItemData",  "UseItemData", "RewardData",     "Stage",            "Mission",        "Chapter",       "World",
      "WorldMap",  "LeagueRewardBox", "EdgeInfo",   "BlockStatusInfo",  "PaymentInfo"};
  EXPECT_EQ(MessageNames(File("Common.proto")), expected);
}

// Here MasterDataReq is index 23 and MasterDataRes 24: a request and its reply are separate
// entries, so adding one of them in the middle would move the rest.
TEST(SchemaTest, GameBaseMessagesInProtocolOrder) {
  const std::vector<std::string> expected = {
      "SessionAuthenticateReq", "SessionAuthenticateRes", "DrQuilloBaseData", "CharacterBaseData", "StageBaseData",
      "StageItemBaseData", "CharacterRankBaseData", "LeageBoxData", "SystemBaseData", "HeartBaseData", "SkillBaseData",
      "SkillPointBaseData", "StatsBaseData", "TutorialBaseData", "TutorialDetailBaseData", "InReadyGameItemBaseData",
      "RewardBaseData", "MapBaseData", "MultiStatBaseData", "LeagueBaseData", "ScoutGroup", "ScoutProduct",
      "BadgeBaseData", "MasterDataReq", "MasterDataRes", "ServerClockReq", "ServerClockRes", "EventItemDiscountInfoReq",
      "EventItemDiscountInfoRes", "EventScoutDiscountInfoReq", "EventScoutDiscountInfoRes", "NotificationBadgeData",
      "NotificationBadgeReq", "NotificationBadgeRes"};
  EXPECT_EQ(MessageNames(File("GameBase.proto")), expected);
  EXPECT_EQ(EnumNames(File("GameBase.proto")), (std::vector<std::string>{"NotificationType", "NotificationBadgeType"}));
  EXPECT_EQ(EnumNames(File("Result.proto")), (std::vector<std::string>{"ErrorCode", "NotiMsgCode"}));
}

// An enum travels as its value's number, not by its place in the file, so this order guards the
// layout of the schema rather than the wire format.
TEST(SchemaTest, CommonEnumsInFileOrder) {
  const std::vector<std::string> expected = {
      "VersionCode", "GameMode", "BonusGameMode", "UserLocationCode", "GameMapType", "WorldRelationType",
      "CharacterCostumeType", "CharacterType", "CharacterCode", "BadgeType", "BadgeGradeType", "RewardValueType",
      "RewardType", "StatsType", "CharacterSlotType", "MetaDataType", "BlockType", "EdgeType", "EdgeDirType",
      "ColorType", "RotationType", "BlockStatus", "MissionType", "SinglePlayType", "PlayDifficulty", "GameEndType",
      "ItemCode", "ItemType", "SpecialOfferType", "SpecialOfferDisplayType", "SpecialOfferLocationType", "InvokeType",
      "ConditionType", "GameValueType", "TargetType", "PropertyType", "DataCode", "ScoutType", "ScoutGroupType",
      "ScoutPaymentType", "LeagueGrade", "TutorialEventKey", "TutorialType", "TutorialEventConditionType",
      "TutorialDoActionType", "TutorialNeedActionConditionType", "TutorialSpeechNPCEmoticonType",
      "TutorialSpeechBubbleType", "TutorialImageSubBubbleType", "TutorialNpcPositionType", "PopupTutorialType",
      "ActionTutorialType", "SnsType", "RichEventAdmissionType", "RichEventType", "RichEventRewardType", "HeartType",
      "MatchingStatus"};
  EXPECT_EQ(EnumNames(File("Common.proto")), expected);
}

// Nothing in these files opts out of the shared conventions: no oneofs, no
// enums inside messages, every repeated number or enum packed.
TEST(SchemaTest, NoOneofsNoNestedEnumsRepeatedNumbersPacked) {
  // Work list of messages still to visit. It is used as a stack, so nested messages are reached at
  // any depth without recursion; the visiting order has no effect on the result.
  std::vector<const google::protobuf::Descriptor*> pending;
  // Result.proto is left out because it declares no messages.
  for (const char* name : {"Common.proto", "GameBase.proto", "Cheat.proto"}) {
    const FileDescriptor* file = File(name);
    for (int i = 0; i < file->message_type_count(); ++i) pending.push_back(file->message_type(i));
  }
  int packedSeen = 0;
  while (!pending.empty()) {
    const google::protobuf::Descriptor* message = pending.back();
    pending.pop_back();
    SCOPED_TRACE(message->full_name());
    EXPECT_EQ(message->oneof_decl_count(), 0);
    EXPECT_EQ(message->enum_type_count(), 0);
    for (int i = 0; i < message->field_count(); ++i) {
      const FieldDescriptor* field = message->field(i);
      // Only numbers, bools and enums can be packed. Maps drop out as repeated messages, and bytes
      // fields share CPPTYPE_STRING with strings.
      if (field->is_repeated() && field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE &&
          field->cpp_type() != FieldDescriptor::CPPTYPE_STRING) {
        EXPECT_TRUE(field->is_packed()) << field->name();
        ++packedSeen;
      }
    }
    // This also queues the generated map entries. Their key and value are singular fields, so they
    // never add to packedSeen.
    for (int i = 0; i < message->nested_type_count(); ++i) pending.push_back(message->nested_type(i));
  }
  // Mission's two lists, the league's best rewards, the badge request's types.
  EXPECT_EQ(packedSeen, 4);
}

// Spot checks of single fields, found by name and compared by number and declared type. A dotted
// name such as DrQuilloBaseData.Score reaches a nested message.
TEST(SchemaTest, FieldNumbersAndTypes) {
  struct Row {
    const char* message;
    const char* field;
    int number;
    FieldDescriptor::Type type;
  };
  // The names are lookup keys and must be spelled exactly as in the schema, socrePerGimmick
  // included. itemId is an int32 in RewardData and an enum in ItemData; both are varints on the
  // wire, so bytes alone would not reveal a mix-up.
  const Row rows[] = {
      {"BlockInfo", "statusInfoList", 10, FieldDescriptor::TYPE_MESSAGE},
      {"BlockInfo", "rotationType", 12, FieldDescriptor::TYPE_ENUM},
      {"UserPropertyData", "heartsData", 4, FieldDescriptor::TYPE_MESSAGE},
      {"UserBadgeData", "serialNumber", 4, FieldDescriptor::TYPE_INT64},
      {"RewardData", "itemId", 1, FieldDescriptor::TYPE_INT32},
      {"ItemData", "itemId", 1, FieldDescriptor::TYPE_ENUM},
      {"Stage", "difficulty", 13, FieldDescriptor::TYPE_ENUM},
      {"World", "clearCharacter", 3, FieldDescriptor::TYPE_INT32},
      {"WorldMap", "lastClearedStage", 4, FieldDescriptor::TYPE_MESSAGE},
      {"LeagueRewardBox", "remainingTime", 1, FieldDescriptor::TYPE_INT64},
      {"DrQuilloBaseData.Score", "socrePerGimmick", 3, FieldDescriptor::TYPE_INT32},
      {"DrQuilloBaseData.Score", "lastSecondBonusMap", 9, FieldDescriptor::TYPE_MESSAGE},
      {"DrQuilloBaseData.Game", "lastChapterNumber", 6, FieldDescriptor::TYPE_INT32},
      {"SystemBaseData", "bonusStagePaidRatioToMedal", 17, FieldDescriptor::TYPE_INT32},
      {"SkillBaseData", "rewardTime", 13, FieldDescriptor::TYPE_FLOAT},
      {"TutorialBaseData", "rewardIdx", 16, FieldDescriptor::TYPE_INT32},
      {"TutorialDetailBaseData", "event_id", 2, FieldDescriptor::TYPE_INT32},
      {"TutorialDetailBaseData", "time", 7, FieldDescriptor::TYPE_FLOAT},
      {"MapBaseData", "mapData", 1, FieldDescriptor::TYPE_BYTES},
      {"MultiStatBaseData", "multiDefenceLine_4", 8, FieldDescriptor::TYPE_INT32},
      {"ScoutGroup", "isPossibleScoutOnlyDoctor", 9, FieldDescriptor::TYPE_BOOL},
      {"BadgeBaseData", "badgeDescription", 5, FieldDescriptor::TYPE_STRING},
      {"MasterDataRes", "heartBaseData", 18, FieldDescriptor::TYPE_MESSAGE},
      {"MasterDataRes", "scoutProductBaseData", 20, FieldDescriptor::TYPE_MESSAGE},
      {"MasterDataRes", "dataCode", 21, FieldDescriptor::TYPE_ENUM},
      {"NotificationBadgeRes", "notificationBadgeList", 2, FieldDescriptor::TYPE_MESSAGE},
  };
  for (const Row& row : rows) {
    const std::string full = std::string("com.ostrum.brisa.kvend.common.model.protocol.") + row.message;
    const google::protobuf::Descriptor* message = DescriptorPool::generated_pool()->FindMessageTypeByName(full);
    ASSERT_NE(message, nullptr) << full;
    const FieldDescriptor* field = message->FindFieldByName(row.field);
    ASSERT_NE(field, nullptr) << full << "." << row.field;
    EXPECT_EQ(field->number(), row.number) << full << "." << row.field;
    // type() is the declared type, finer than cpp_type(): int32 and sint32 share a C++ type but
    // encode differently.
    EXPECT_EQ(field->type(), row.type) << full << "." << row.field;
  }
  // The total catches an extra or dropped field that no row names.
  EXPECT_EQ(pb::MasterDataRes::descriptor()->field_count(), 21);
  // A map reports TYPE_MESSAGE just like a plain message field, so it takes is_map() to tell them
  // apart.
  EXPECT_TRUE(pb::MasterDataRes::descriptor()->FindFieldByName("mapBaseData")->is_map());
}

// Counts notice an added or removed value, and the selected numbers notice a renumbering. The
// enumerators are generated constants, so a renamed value stops the test from compiling.
TEST(SchemaTest, EnumValueCountsAndTellingValues) {
  EXPECT_EQ(pb::TutorialEventKey_descriptor()->value_count(), 92);
  EXPECT_EQ(pb::RewardType_descriptor()->value_count(), 165);
  EXPECT_EQ(pb::CharacterCode_descriptor()->value_count(), 96);
  EXPECT_EQ(pb::TutorialEventConditionType_descriptor()->value_count(), 25);
  EXPECT_EQ(pb::TutorialDoActionType_descriptor()->value_count(), 12);
  EXPECT_EQ(pb::TutorialNeedActionConditionType_descriptor()->value_count(), 18);
  EXPECT_EQ(pb::BadgeType_descriptor()->value_count(), 41);
  EXPECT_EQ(pb::ItemCode_descriptor()->value_count(), 39);
  EXPECT_EQ(pb::BlockType_descriptor()->value_count(), 43);
  EXPECT_EQ(pb::NotiMsgCode_descriptor()->value_count(), 12);

  EXPECT_EQ(pb::TUTORIAL_TypE_MAX, 6);
  EXPECT_EQ(pb::BLOCK_TYPE_SPECIAL_ASTEROID, 2002);
  EXPECT_EQ(pb::BLOCK_STATUS_BUBBLE, 11);
  EXPECT_EQ(pb::ITEM_CODE_BOOMERANG, 11021);
  EXPECT_EQ(pb::BADGE_TYPE_WORLD_16, 100016);
  EXPECT_EQ(pb::DOCTOR_MEDAL, 4);
  EXPECT_EQ(pb::ITEM_TYPE_DOCTOR_MEDAL, 7);
  EXPECT_EQ(pb::M_REDUCE_REGEN_LINE, 30043);
  EXPECT_EQ(pb::TUTORIAL_EVENT_CONDITION_TYPE_ALWAYS, 1000);
  // This value and the next one checked each sit one past the end of a range looped over below: 35
  // + 1 and 1057 + 1.
  EXPECT_EQ(pb::CHARACTER_CODE_MAX, 36);
  EXPECT_EQ(pb::CHARACTER_CODE_SUB_MAX, 1058);
  EXPECT_EQ(pb::DATA_CODE_MAX, 18);
  EXPECT_EQ(pb::NOTIFICATION_TYPE_NAVIGATION, 10);
  // Zero is the proto3 default, which is why a reply with error NONE carries no bytes for it.
  EXPECT_EQ(pb::NONE, 0);
  EXPECT_EQ(pb::STAGE_MAP_VERSION_MISMATCH, 5026);
  EXPECT_EQ(pb::MISSING_BLOCK_ID, 5053);
  EXPECT_EQ(pb::UNKNOWN, 9999);
  EXPECT_EQ(pb::NOTI_UPDATE_REQUIRED, 11);

  // Doctors and assistants fill their code ranges without gaps.
  for (int code = 1; code <= 35; ++code) EXPECT_TRUE(pb::CharacterCode_IsValid(code)) << code;
  // Together the loops cover 35 + 58 = 93 distinct numbers, against the 96 values counted above.
  for (int code = 1000; code <= 1057; ++code) EXPECT_TRUE(pb::CharacterCode_IsValid(code)) << code;
}

TEST(SchemaTest, CheatCommandFields) {
  const auto* message = pb::ServerCommandReq::descriptor();
  // The count is asserted first because field(0) and field(1) need two fields to exist. field(i)
  // goes by declaration order, so both the position and the number of each field are pinned.
  ASSERT_EQ(message->field_count(), 2);
  EXPECT_EQ(message->field(0)->name(), "command");
  EXPECT_EQ(message->field(0)->number(), 1);
  EXPECT_EQ(message->field(1)->name(), "arguments");
  EXPECT_EQ(message->field(1)->number(), 2);
}
