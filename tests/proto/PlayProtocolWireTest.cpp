// Wire behaviour of the single-player, event, shop and mission messages.
// Expected bytes are written by hand from the protobuf wire format, never
// produced by our encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Event.pb.h"
#include "Mission.pb.h"
#include "Shop.pb.h"
#include "Single.pb.h"
#include "proto/messages/MessageConventions.h"
#include "proto/WireDecode.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;
using Bytes = std::vector<std::uint8_t>;

namespace tavor {
namespace {

using wire_test::Decode;

TEST(PlayProtocolWireTest, DefaultsAreNotWritten) {
  std::vector<std::unique_ptr<google::protobuf::Message>> messages;
  messages.push_back(std::make_unique<pb::SingleStageResReq>());
  messages.push_back(std::make_unique<pb::GameReadyMsg>());
  messages.push_back(std::make_unique<pb::GameStartMsg>());
  messages.push_back(std::make_unique<pb::SyncRemainingTimeReqMsg>());
  messages.push_back(std::make_unique<pb::RefreshStageEventInfoReq>());
  messages.push_back(std::make_unique<pb::BonusStageDailyProgressReq>());
  auto pause = std::make_unique<pb::GamePause>();
  pause->set_ispause(false);
  messages.push_back(std::move(pause));
  auto skill = std::make_unique<pb::GameSkillSig>();
  skill->set_state(pb::GameSkillSig::DR_QUILLO_SKILL_STATE_START);
  messages.push_back(std::move(skill));
  auto proceed = std::make_unique<pb::ContinueGameReq>();
  proceed->set_usefreecontinueticket(false);
  messages.push_back(std::move(proceed));
  auto progress = std::make_unique<pb::EventProgressReq>();
  progress->set_eventid(0);
  messages.push_back(std::move(progress));
  messages.push_back(std::make_unique<pb::GetEventStageProgressReq>());
  messages.push_back(std::make_unique<pb::ReceiveDailyLoginBonusEventReq>());
  auto world = std::make_unique<pb::RichEventInfoReq>();
  world->set_eventid("");
  messages.push_back(std::move(world));
  messages.push_back(std::make_unique<pb::RichEventAdmissionInfoReq>());
  messages.push_back(std::make_unique<pb::DiamondShopReq>());
  messages.push_back(std::make_unique<pb::MissionListReq>());
  auto change = std::make_unique<pb::ChangeMissionReq>();
  change->set_missionid(0);
  messages.push_back(std::move(change));
  messages.push_back(std::make_unique<pb::ReceiveMissionRewardReq>());
  for (const auto& message : messages) {
    EXPECT_TRUE(EncodeMessage(*message).empty()) << message->GetTypeName();
  }

  // An empty body reads as every default; an absent message stays absent.
  const auto result = Decode<pb::GameResult>({});
  EXPECT_EQ(result.error(), pb::NONE);
  EXPECT_FALSE(result.has_lastclearedstage());
  EXPECT_FALSE(result.has_questionboxrewarddata());
  EXPECT_EQ(Decode<pb::MissionListRes>({}).missionlist_size(), 0);
}

TEST(PlayProtocolWireTest, GoldenEncodings) {
  pb::GamePause pause;
  pause.set_ispause(true);
  EXPECT_EQ(EncodeMessage(pause), (Bytes{0x08, 0x01}));

  pb::GameSkillSig skill;
  skill.set_state(pb::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
  EXPECT_EQ(EncodeMessage(skill), (Bytes{0x08, 0x01}));

  // Field 1 (end type NONE) never travels: pill count 1, a two-cell pill.
  pb::GamePillSig pill;
  pill.set_gameendtype(pb::GAME_END_TYPE_NONE);
  pill.set_pillcount(1);
  pill.mutable_blockinfo()->set_blocktype(pb::BLOCK_TYPE_PILL_TWO);
  EXPECT_EQ(EncodeMessage(pill), (Bytes{0x10, 0x01, 0x1A, 0x02, 0x08, 0x02}));

  // A plain diamond pack has sale round 0: no field 3. 0.99 as a double.
  pb::VerifyVCPurchaseReq verify;
  verify.set_productid("p");
  verify.set_usdprice(0.99);
  verify.set_saleround(0);
  EXPECT_EQ(EncodeMessage(verify),
            (Bytes{0x0A, 0x01, 'p', 0x11, 0xAE, 0x47, 0xE1, 0x7A, 0x14, 0xAE, 0xEF, 0x3F}));

  pb::CompleteTransactionReq confirm;
  confirm.add_transactionids("t1");
  confirm.add_transactionids("t2");
  EXPECT_EQ(EncodeMessage(confirm), (Bytes{0x0A, 0x02, 't', '1', 0x0A, 0x02, 't', '2'}));
}

TEST(PlayProtocolWireTest, GameResultCarriesItsErrorAsField24) {
  // Field 24, varint 5002 (STAGE_NOT_FOUND).
  const auto failed = Decode<pb::GameResult>({0xC0, 0x01, 0x8A, 0x27});
  EXPECT_EQ(failed.error(), pb::STAGE_NOT_FOUND);
  EXPECT_EQ(failed.gameendtype(), pb::GAME_END_TYPE_NONE);
  EXPECT_EQ(failed.ByteSizeLong(), 4u);

  // Field 1 of a result is its end type, not an error.
  const auto cleared = Decode<pb::GameResult>({0x08, 0x05});
  EXPECT_EQ(cleared.error(), pb::NONE);
  EXPECT_EQ(cleared.gameendtype(), pb::GAME_END_TYPE_CLEAR);

  // ReceiveEventRewardRes carries it as field 3.
  const auto reward = Decode<pb::ReceiveEventRewardRes>({0x08, 0x07, 0x18, 0x8F, 0x27});  // 5007
  EXPECT_EQ(reward.eventid(), 7);
  EXPECT_EQ(reward.error(), pb::EVENT_INVALID_EVENT_ID);
}

TEST(PlayProtocolWireTest, ItemCodeListIsWrittenPackedAndReadBothWays) {
  // SHELL 11001 and BOOMERANG 11021 under field 10.
  const Bytes packed{0x52, 0x04, 0xF9, 0x55, 0x8D, 0x56};
  const Bytes unpacked{0x50, 0xF9, 0x55, 0x50, 0x8D, 0x56};
  const auto fromPacked = Decode<pb::GameResultLog>(packed);
  const auto fromUnpacked = Decode<pb::GameResultLog>(unpacked);
  ASSERT_EQ(fromPacked.itemcodelist_size(), 2);
  EXPECT_EQ(fromPacked.itemcodelist(0), pb::ITEM_CODE_SHELL);
  EXPECT_EQ(fromPacked.itemcodelist(1), pb::ITEM_CODE_BOOMERANG);
  EXPECT_TRUE(MessageEquals(fromPacked, fromUnpacked));
  EXPECT_EQ(EncodeMessage(fromUnpacked), packed);
}

TEST(PlayProtocolWireTest, UnknownFieldsAreSkippedAndDropped) {
  struct Case {
    const char* name;
    const google::protobuf::Message* prototype;
    Bytes input;
    Bytes reencoded;
  };
  const Case cases[] = {
      // gameTimeLimit 30, then field 9 varint 1
      {"top level", &pb::ContinueGameRes::default_instance(), {0x10, 0x1E, 0x48, 0x01}, {0x10, 0x1E}},
      // randomBoxItem {itemId 11003, field 5 "x"}
      {"sub-message",
       &pb::StageReadyRes::default_instance(),
       {0x32, 0x06, 0x08, 0xFB, 0x55, 0x2A, 0x01, 'x'},
       {0x32, 0x03, 0x08, 0xFB, 0x55}},
      // missionList[0] {missionId 4, field 12 varint 2}
      {"list element", &pb::MissionListRes::default_instance(), {0x12, 0x04, 0x10, 0x04, 0x60, 0x02}, {0x12, 0x02, 0x10, 0x04}},
      // stageMap {"a": Stage{star 1, field 30 varint 1}}
      {"map value",
       &pb::EventStageProgressStateInfo::default_instance(),
       {0x12, 0x0A, 0x0A, 0x01, 'a', 0x12, 0x05, 0x40, 0x01, 0xF0, 0x01, 0x01},
       {0x12, 0x07, 0x0A, 0x01, 'a', 0x12, 0x02, 0x40, 0x01}},
      // a varint under a string field's number is not that field
      {"wrong wire type", &pb::RichEventInfoReq::default_instance(), {0x08, 0x07}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<google::protobuf::Message> message(c.prototype->New());
    ASSERT_TRUE(ParseInto(*message, c.input));
    EXPECT_EQ(EncodeMessage(*message), c.reencoded);
  }
}

TEST(PlayProtocolWireTest, EventWorldIdsKeepTheirWireTypes) {
  pb::RichEventInfoReq byName;
  byName.set_eventid("AstrineEvent");
  EXPECT_EQ(EncodeMessage(byName),
            (Bytes{0x0A, 0x0C, 'A', 's', 't', 'r', 'i', 'n', 'e', 'E', 'v', 'e', 'n', 't'}));
  pb::RichEventStageProgressReq byNumber;
  byNumber.set_eventid(7);
  EXPECT_EQ(EncodeMessage(byNumber), (Bytes{0x08, 0x07}));
  pb::ReceiveStarPieceRewardReq star;
  star.set_richeventid("A");
  star.set_starpiecetype(1);
  star.set_rewardcondition(30);
  EXPECT_EQ(EncodeMessage(star), (Bytes{0x0A, 0x01, 'A', 0x10, 0x01, 0x18, 0x1E}));
}

TEST(PlayProtocolWireTest, RepeatedMapKeyKeepsTheLastValue) {
  // rewardReceivedMap {10: true}, then {10: false}.
  const auto info =
      Decode<pb::EventProgressInfo>({0x1A, 0x04, 0x08, 0x0A, 0x10, 0x01, 0x1A, 0x04, 0x08, 0x0A, 0x10, 0x00});
  ASSERT_EQ(info.rewardreceivedmap().size(), 1u);
  EXPECT_FALSE(info.rewardreceivedmap().at(10));

  // ownedItemMap travels as entries under field 8: {3: ItemData{quantity 2}}.
  const auto ready = Decode<pb::StageReadyRes>({0x42, 0x06, 0x08, 0x03, 0x12, 0x02, 0x18, 0x02});
  ASSERT_TRUE(ready.owneditemmap().contains(3));
  EXPECT_EQ(ready.owneditemmap().at(3).quantity(), 2);
}

}  // namespace
}  // namespace tavor
