// Shape of the single-player, event, shop and mission schema files, checked
// against the generated descriptors. A message's position is its msg_index on
// the wire and a field's number its identity, so each file has one table of
// every top-level message in order with every field's number, name and type,
// written by hand.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>

#include <string>
#include <vector>

#include "Event.pb.h"
#include "Mission.pb.h"
#include "Shop.pb.h"
#include "Single.pb.h"
#include "proto/messages/GameProtocolFiles.h"
#include "proto/SchemaShape.h"

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace tavor {
namespace {

// "1 error ErrorCode; 2 items repeated ItemData; 3 owned map<int32, ItemData>".
std::string DescribeFields(const Descriptor& message) {
  std::string out;
  for (int i = 0; i < message.field_count(); ++i) {
    if (!out.empty()) out += "; ";
    out += schema_shape::DescribeField(*message.field(i));
  }
  return out;
}

struct MessageRow {
  const char* name;
  const char* fields;  // as DescribeFields writes them; "" for none
};

struct FileTable {
  const char* file;
  int id;
  std::vector<std::string> imports;
  std::vector<MessageRow> messages;
};

// Rows are passed by address; gtest prints them by file name.
void PrintTo(const FileTable* table, std::ostream* os) { *os << table->file; }

const FileTable kSingle{
    "Single.proto",
    9,
    {"Common.proto", "Result.proto"},
    {
        {"StageItemData", "1 itemId ItemCode; 2 appliedValue float"},
        {"SingleStageResReq", ""},
        {"StageReadyReq", "1 gameMode GameMode; 2 selectStage string; 3 useItemData repeated UseItemData"},
        {"StageReadyRes",
         "1 error ErrorCode; 2 mapData bytes; 3 propertyData UserPropertyData; 4 itemUseList repeated UseItemData; "
         "5 itemBlockPositionList repeated Position; 6 randomBoxItem StageItemData; 7 failBonusItem StageItemData; "
         "8 ownedItemMap map<int32, ItemData>; 9 numPlayed int32; 10 transactionIds repeated string"},
        {"GameReadyMsg", ""},
        {"GameStartMsg", ""},
        {"GamePillSig", "1 gameEndType GameEndType; 2 pillCount int32; 3 blockInfo BlockInfo"},
        {"GamePause", "1 isPause bool"},
        {"GameSkillSig", "1 state GameSkillSig.DrQuilloSkillState"},
        {"SkillSubSigC", "1 rewardType int32; 2 rewardValue int32"},
        {"GameEndSig",
         "1 gameEndType GameEndType; 2 score int32; 3 bonusScore int32; 4 totalScore int32; 5 remainingSeconds int32; "
         "6 remainingCapsuleCount int32; 7 maxCombo int32; 8 maxChainCount int32; "
         "9 usePillMoveAdditionItemCount int32; 10 gainBonusBrickCoin int32; 11 gainTotalSkillPoint int32; "
         "12 mainSkillActiveCount int32; 13 subSkillActiveCount_1 int32; 14 subSkillActiveCount_2 int32; "
         "15 removeBlockItemUseCount int32; 16 removeCapsuleItemUseCount int32; 17 skillMaxItemUseCount int32; "
         "18 continueItemUseCount int32; 19 boomerangItemUseCount int32"},
        {"HiddenStageInfo", "1 cardCode ItemCode; 2 cardSerialCode int32; 3 nickName string"},
        {"GameResult",
         "1 gameEndType GameEndType; 2 star int32; 3 lastClearedStage Stage; 4 userGainedMoneyBonusBrick int32; "
         "5 userGainedMoneyFirstBonus int32; 6 userSkillRewardCoin int32; 7 userTotalMoney int32; "
         "8 totalDiamonds int32; 9 freeDiamonds int32; 10 getExp int32; 11 itemReward repeated ItemData; "
         "12 questionBoxReward ItemData; 13 questionBoxStage Stage; 14 questionBoxEndTime int64; "
         "15 gainBadgeData repeated UserBadgeData; 16 hiddenStageInfo HiddenStageInfo; 17 hearts int32; "
         "18 remainingTime int32; 19 unlimitedRemainingTime int32; 20 currentWorld World; 21 nextWorld World; "
         "22 nextChapter repeated Chapter; 23 chapterClearReward RewardData; 24 error ErrorCode; "
         "25 rewardList repeated RewardData; 26 questionBoxRewardData RewardData"},
        {"GameResultLog",
         "1 logDb string; 2 userId string; 3 stageId int32; 4 star int32; 5 remainingSeconds int32; "
         "6 remainingCapsuleCount int32; 7 score int32; 8 maxCombo int32; 9 maxChain int32; "
         "10 itemCodeList repeated ItemCode packed; 11 relayCount int32"},
        {"GameTimeSig", "1 remainingTime int32"},
        {"GameNewLineSig",
         "1 newLines repeated BlockInfo; 2 endLine bool; 3 newEdgeH repeated EdgeInfo; 4 newEdgeV repeated EdgeInfo"},
        {"GameBreakBlockSig",
         "1 blockList repeated BlockInfo; 2 comboCount int32; 3 chainCount int32; 4 edgeList repeated EdgeInfo"},
        {"ContinueGameReq", "1 useFreeContinueTicket bool"},
        {"ContinueGameRes",
         "1 error ErrorCode; 2 gameTimeLimit int32; 3 pillMoveLimitCount int32; 4 propertyData UserPropertyData; "
         "5 transactionId string"},
        {"UseItemReq", "1 useItemCode ItemCode"},
        {"UseItemRes", "1 error ErrorCode; 2 useItemCode ItemCode"},
        {"BuyItemReq", "1 buyItemInfo ItemData"},
        {"BuyItemRes", "1 error ErrorCode; 2 propertyData UserPropertyData; 3 transactionId string"},
        {"SyncRemainingTimeReqMsg", ""},
        {"SyncRemainingTimeResMsg", "1 error ErrorCode; 2 remainingTime int32"},
        {"BonusStageAdmissionInfo",
         "1 systemFreeLimit int32; 2 systemPaidLimit int32; 3 currentFreeCount int32; 4 currentPaidCount int32; "
         "5 admissionPrice int32; 6 admissionPaymentType ItemType"},
        {"BonusStageDailyProgressReq", "1 error ErrorCode; 2 admissionInfo BonusStageAdmissionInfo"},
        {"BonusStageDailyProgressRes", "1 error ErrorCode; 2 admissionInfo BonusStageAdmissionInfo"},
        {"SyncSinglePlayTimeMsg", "1 playTimer int32"},
        {"RefreshStageEventInfoReq", ""},
        {"RefreshStageEventInfoRes", "1 error ErrorCode; 2 questionBoxStage Stage; 3 questionBoxEndTime int64"},
    }};

const FileTable kEvent{
    "Event.proto",
    1,
    {"Common.proto", "Result.proto", "GameBase.proto"},
    {
        {"EventInfo",
         "1 eventId int32; 2 eventType string; 3 startTime int64; 4 endTime int64; 5 closeTime int64; "
         "6 details string"},
        {"OnGoingEventSig", "1 eventInfos repeated EventInfo; 2 minOpenStageMainIndex int32"},
        {"OnGoingEventListReq", ""},
        {"EventProgressReq", "1 eventId int32"},
        {"EventProgressRes", "1 eventId int32; 2 progress int32; 3 rewardReceivedMap map<int32, bool>"},
        {"EventProgressInfo",
         "1 eventId int32; 2 progress int32; 3 rewardReceivedMap map<int32, bool>; 4 remainTimeToNextInSec int32"},
        {"EventProgressSig", "1 eventInfos repeated EventProgressInfo"},
        {"ReceiveEventRewardReq", "1 eventId int32; 2 rewardCondition int32"},
        {"ReceiveEventRewardRes",
         "1 eventId int32; 2 rewardCondition int32; 3 error ErrorCode; 4 propertyData UserPropertyData"},
        {"EventScoutDataReq", ""},
        {"EventScoutDataRes",
         "1 scoutBaseData map<int32, ScoutGroup>; 2 scoutProductBaseData map<int32, ScoutProduct>; "
         "3 dataCode DataCode"},
        {"EventStageInfo",
         "1 round int32; 2 mapGroupId int32; 3 missionCode int32; 4 badgeReward BadgeData; "
         "5 clearReward repeated ItemData; 6 rewardDataList repeated RewardData"},
        {"EventStageProgressStateInfo", "1 eventId int32; 2 stageMap map<string, Stage>"},
        {"GetEventStageInfoReq", ""},
        {"GetEventStageInfoRes", "1 eventId int32; 2 eventStageInfo repeated EventStageInfo"},
        {"GetEventStageProgressSig", "1 eventStageProgressStateInfo EventStageProgressStateInfo"},
        {"GetEventStageProgressReq", ""},
        {"GetEventStageProgressRes", "1 eventStageProgressStateInfo EventStageProgressStateInfo"},
        {"RichEventInfoReq", "1 eventId string"},
        {"RichEventInfoRes",
         "1 error ErrorCode; 2 currentUserMainStarPiece int32; 3 mainStarPieceRewardList repeated StarPieceReward; "
         "4 currentUserBonusStarPiece int32; 5 bonusStarPieceRewardList repeated StarPieceReward; "
         "6 eventId string; 7 paidState bool; 8 allClear bool"},
        {"StarPieceReward", "1 rewardCondition int32; 2 itemDataList repeated ItemData; 3 received bool"},
        {"ReceiveStarPieceRewardReq", "1 richEventId string; 2 starPieceType int32; 3 rewardCondition int32"},
        {"ReceiveStarPieceRewardRes", "1 error ErrorCode; 2 nextReward StarPieceReward"},
        {"RichEventAdmissionInfo",
         "1 admissionType RichEventAdmissionType; 2 ticketDiamondPrice int32; 3 ticketGoldPrice int32; "
         "4 finishAt int64; 5 closeAt int64; 6 eventId string"},
        {"RichEventAdmissionInfoReq", ""},
        {"RichEventAdmissionInfoRes", "1 error ErrorCode; 2 eventAdmissionInfoList repeated RichEventAdmissionInfo"},
        {"EnterRichEventReq", "1 eventId string"},
        {"EnterRichEventRes", "1 error ErrorCode"},
        {"RichEventStageProgressReq", "1 eventId int32"},
        {"RichEventStageProgressRes",
         "1 error ErrorCode; 2 stageProgressInfo repeated RichEventStageProgressStateInfo"},
        {"RichEventStageProgressStateInfo",
         "1 eventId int32; 2 stageMap map<string, Stage>; 3 lastClearedMapId string"},
        {"BuyRichEventAdmissionReq", "1 eventId int32"},
        {"BuyRichEventAdmissionRes", "1 error ErrorCode; 2 eventId int32; 3 propertyData UserPropertyData"},
        {"ReceiveDailyLoginBonusEventReq", ""},
        {"ReceiveDailyLoginBonusEventRes",
         "1 error ErrorCode; 2 receivedStampIndex int32; 3 remainTimeToNextInSec int32"},
        {"EventScoutDiscountInfoRes1_3_5", "1 scoutBaseData ScoutGroup; 2 discountInfo repeated PaymentInfo"},
    }};

const FileTable kShop{
    "Shop.proto",
    5,
    {"Result.proto", "Common.proto"},
    {
        {"ShopItemData", "1 itemId int32; 2 itemType ItemType; 3 quantity int32; 4 bonusQuantity int32"},
        {"SingleItemProductData",
         "1 productId string; 2 purchasingCurrency int32; 3 price int32; 4 originalPrice int32; "
         "5 item ShopItemData"},
        {"SpecialOfferBundleProductData",
         "1 productId string; 2 title string; 3 description string; 4 bannerImage string; "
         "5 items repeated ShopItemData; 6 expiredAt string; 7 availableCount int32; 8 purchasedCount int32; "
         "9 displayType SpecialOfferDisplayType; 10 location SpecialOfferLocationType; "
         "11 specialOfferType SpecialOfferType; 12 bannerTitle string; 13 popupImage string; "
         "14 bannerImageUrl string; 15 popupImageUrl string; 16 saleRound int32"},
        {"DailyPresentData", "1 item ItemData; 2 nextItemUpdateTime string; 3 rewardData RewardData"},
        {"SpecialOfferShopData", "1 products repeated SpecialOfferBundleProductData"},
        {"SpotDiamondData",
         "1 productId string; 2 purchasedCount int32; 3 totalAvailableCount int32; 4 endTime int64; "
         "5 eventId int32"},
        {"SpecialOfferListSigS", "1 offerShop SpecialOfferShopData; 2 appendFlag bool"},
        {"SpecialOfferPopupCloseSigC", "1 productId string; 2 saleRound int32"},
        {"DiamondShopData", "1 productIdList repeated string"},
        {"HeartShopData",
         "1 heartProduct SingleItemProductData; 2 unlimitedHeartProduct SingleItemProductData; "
         "3 unlimitedDuration int32"},
        {"DiamondShopReq", ""},
        {"DiamondShopRes",
         "1 error ErrorCode; 2 dailyPresent DailyPresentData; 3 offerShop SpecialOfferShopData; "
         "4 spotDiamondData SpotDiamondData; 5 diamondShop DiamondShopData; 6 halvernStoreUrl string; "
         "7 enableHalvernStore bool; 8 propertyData UserPropertyData"},
        {"HeartShopReq", ""},
        {"HeartShopRes", "1 error ErrorCode; 2 heartShop HeartShopData; 3 isMaintenanceScheduled bool"},
        {"PurchaseReq", "1 productId string"},
        {"PurchaseRes",
         "1 error ErrorCode; 2 items repeated ItemData; 3 propertyData UserPropertyData; "
         "4 rewardDataList repeated RewardData"},
        {"VerifyVCPurchaseReq", "1 productId string; 2 usdPrice double; 3 saleRound int32"},
        {"VerifyVCPurchaseRes", "1 error ErrorCode; 2 propertyData UserPropertyData"},
        {"ReceiveDailyPresentReq", ""},
        {"ReceiveDailyPresentRes",
         "1 error ErrorCode; 2 item ItemData; 3 propertyData UserPropertyData; 4 nextItemUpdateTime string; "
         "5 rewardData RewardData"},
        {"PurchaseRecoveredReq", ""},
        {"PurchaseRecoveredRes", "1 error ErrorCode; 2 propertyData UserPropertyData"},
        {"CompleteTransactionReq", "1 transactionIds repeated string"},
        {"CompleteTransactionRes", "1 error ErrorCode; 2 totalDiamonds int32; 3 freeDiamonds int32"},
    }};

const FileTable kMission{
    "Mission.proto",
    11,
    {"Result.proto", "Common.proto"},
    {
        {"MissionData",
         "1 category int32; 2 missionId int32; 3 missionType int32; 4 description string; 5 condition int32; "
         "6 progress int32; 7 reward ItemData; 8 shortcutType int32; 9 tooltipMessage string; "
         "10 enabledAt string; 11 rewardData RewardData"},
        {"MissionListReq", ""},
        {"MissionListRes", "1 error ErrorCode; 2 missionList repeated MissionData"},
        {"ChangeMissionReq", "1 missionId int32"},
        {"ChangeMissionRes", "1 error ErrorCode; 2 mission MissionData"},
        {"ReceiveMissionRewardReq", "1 missionId int32"},
        {"ReceiveMissionRewardRes",
         "1 error ErrorCode; 2 reward ItemData; 3 propertyData UserPropertyData; 4 mission MissionData; "
         "5 rewardData RewardData"},
    }};

class PlayProtocolSchemaTest : public ::testing::TestWithParam<const FileTable*> {};

TEST_P(PlayProtocolSchemaTest, FileIdentityAndRegistration) {
  const FileTable& table = *GetParam();
  schema_shape::ExpectHeader({table.file, table.imports, {}});
  const FileDescriptor* file = schema_shape::FindFile(table.file);
  ASSERT_NE(file, nullptr);

  EXPECT_EQ(GameProtocolFileId(table.file), table.id);
  ProtocolManager manager;
  RegisterGameProtocols(manager);
  EXPECT_EQ(manager.GetFileDescriptor(table.id), file);
}

TEST_P(PlayProtocolSchemaTest, EveryMessageInWireOrderWithEveryField) {
  const FileTable& table = *GetParam();
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(table.file);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->message_type_count(), static_cast<int>(table.messages.size()));
  ProtocolManager manager;
  RegisterGameProtocols(manager);
  for (int index = 0; index < file->message_type_count(); ++index) {
    const MessageRow& row = table.messages[static_cast<std::size_t>(index)];
    const Descriptor& message = *file->message_type(index);
    SCOPED_TRACE(std::to_string(index) + " " + row.name);
    EXPECT_EQ(message.name(), row.name);
    EXPECT_EQ(DescribeFields(message), row.fields);
    EXPECT_EQ(manager.GetMessageDescriptor(table.id, index), &message);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PlayProtocolSchemaTest, ::testing::Values(&kSingle, &kEvent, &kShop, &kMission),
                         [](const ::testing::TestParamInfo<const FileTable*>& info) {
                           std::string name = info.param->file;
                           return name.substr(0, name.find('.'));
                         });

// Nested types: only the map entries and the skill state enum.
TEST(PlayProtocolSchemaTest, NestedTypesAreMapEntriesAndTheSkillState) {
  std::vector<std::string> nested;
  for (const char* name : {"Single.proto", "Event.proto", "Shop.proto", "Mission.proto"}) {
    const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(name);
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < file->message_type_count(); ++i) {
      const Descriptor& message = *file->message_type(i);
      EXPECT_EQ(message.oneof_decl_count(), 0) << message.name();
      for (int n = 0; n < message.nested_type_count(); ++n) {
        const Descriptor& entry = *message.nested_type(n);
        EXPECT_TRUE(entry.options().map_entry()) << entry.full_name();
        nested.push_back(message.name() + "." + entry.name());
      }
      for (int e = 0; e < message.enum_type_count(); ++e) {
        nested.push_back(message.name() + "." + message.enum_type(e)->name());
      }
    }
  }
  const std::vector<std::string> expected = {
      "StageReadyRes.OwnedItemMapEntry",
      "GameSkillSig.DrQuilloSkillState",
      "EventProgressRes.RewardReceivedMapEntry",
      "EventProgressInfo.RewardReceivedMapEntry",
      "EventScoutDataRes.ScoutBaseDataEntry",
      "EventScoutDataRes.ScoutProductBaseDataEntry",
      "EventStageProgressStateInfo.StageMapEntry",
      "RichEventStageProgressStateInfo.StageMapEntry",
  };
  EXPECT_EQ(nested, expected);

  using State = com::ostrum::brisa::kvend::common::model::protocol::GameSkillSig;
  EXPECT_EQ(State::DR_QUILLO_SKILL_STATE_START, 0);
  EXPECT_EQ(State::DR_QUILLO_SKILL_STATE_END, 1);
  EXPECT_EQ(State::DrQuilloSkillState_descriptor()->value_count(), 2);
}

// The event world's id keeps its type per message.
TEST(PlayProtocolSchemaTest, EventWorldIdTypes) {
  namespace pb = com::ostrum::brisa::kvend::common::model::protocol;
  struct Row {
    const Descriptor* message;
    const char* field;
    FieldDescriptor::Type type;
  };
  const Row rows[] = {
      {pb::RichEventInfoReq::descriptor(), "eventId", FieldDescriptor::TYPE_STRING},
      {pb::RichEventInfoRes::descriptor(), "eventId", FieldDescriptor::TYPE_STRING},
      {pb::RichEventAdmissionInfo::descriptor(), "eventId", FieldDescriptor::TYPE_STRING},
      {pb::EnterRichEventReq::descriptor(), "eventId", FieldDescriptor::TYPE_STRING},
      {pb::ReceiveStarPieceRewardReq::descriptor(), "richEventId", FieldDescriptor::TYPE_STRING},
      {pb::RichEventStageProgressReq::descriptor(), "eventId", FieldDescriptor::TYPE_INT32},
      {pb::RichEventStageProgressStateInfo::descriptor(), "eventId", FieldDescriptor::TYPE_INT32},
      {pb::BuyRichEventAdmissionReq::descriptor(), "eventId", FieldDescriptor::TYPE_INT32},
      {pb::BuyRichEventAdmissionRes::descriptor(), "eventId", FieldDescriptor::TYPE_INT32},
  };
  for (const Row& row : rows) {
    const FieldDescriptor* field = row.message->FindFieldByName(row.field);
    ASSERT_NE(field, nullptr) << row.message->name();
    EXPECT_EQ(field->type(), row.type) << row.message->name();
  }
  EXPECT_TRUE(pb::GameResultLog::descriptor()->FindFieldByName("itemCodeList")->is_packed());
}

}  // namespace
}  // namespace tavor
