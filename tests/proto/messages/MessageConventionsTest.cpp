// Wire behaviour of the generated messages. Expected bytes are written by hand
// from the protobuf wire format, never produced by our encoder.
#include "proto/messages/MessageConventions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "proto/WireDecode.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;
using Bytes = std::vector<std::uint8_t>;

namespace tavor {
namespace {

using wire_test::Decode;

// Plain fields at their default value are left off the wire, so a message holding nothing else
// encodes to zero bytes.
TEST(MessageConventionsTest, AllDefaultMessagesEncodeToNothing) {
  std::vector<std::unique_ptr<google::protobuf::Message>> messages;
  messages.push_back(std::make_unique<pb::ServerClockReq>());
  messages.push_back(std::make_unique<pb::Position>());
  messages.push_back(std::make_unique<pb::BlockInfo>());  // an empty cell
  messages.push_back(std::make_unique<pb::Stage>());
  messages.push_back(std::make_unique<pb::MasterDataRes>());
  messages.push_back(std::make_unique<pb::SessionAuthenticateReq>());  // empty token
  // Setting a plain field to 0 explicitly must leave no trace either; the encoding cannot tell it
  // from a field that was not touched.
  auto defaults = std::make_unique<pb::UserPropertyData>();
  defaults->set_coins(0);
  defaults->set_diamonds(0);
  messages.push_back(std::move(defaults));
  for (const auto& message : messages) {
    EXPECT_TRUE(EncodeMessage(*message).empty()) << message->GetTypeName();
  }
}

TEST(MessageConventionsTest, GoldenEncodings) {
  // Each field starts with a tag, its number times 8 plus the wire type. 0x10 is field 2 as a
  // varint; posX is 0 and therefore absent.
  pb::Position position;
  position.set_posx(0);
  position.set_posy(5);
  EXPECT_EQ(EncodeMessage(position), (Bytes{0x10, 0x05}));

  pb::BlockInfo block;
  // List elements are written even when they are all default, since dropping one would change the
  // list's length. 0x52 is field 10, length-delimited, followed by length 0.
  block.add_statusinfolist();  // one status with both fields 0
  EXPECT_EQ(EncodeMessage(block), (Bytes{0x52, 0x00}));

  pb::NotificationBadgeData badge;
  badge.set_notificationtype(pb::NOTIFICATION_TYPE_MAILBOX);
  badge.set_notificationbadgetype(pb::NOTIFICATION_BADGE_TYPE_DOT);
  badge.set_count(3);
  EXPECT_EQ(EncodeMessage(badge), (Bytes{0x08, 0x05, 0x10, 0x01, 0x18, 0x03}));

  pb::UserBadgeData held;
  // 300 is 2 * 128 + 44. The low seven bits go first with the continuation bit set, giving 0xAC,
  // then 0x02. The false flag is omitted.
  held.set_serialnumber(300);
  held.set_isequip(true);
  held.set_isnew(false);
  EXPECT_EQ(EncodeMessage(held), (Bytes{0x20, 0xAC, 0x02, 0x30, 0x01}));

  // Negative int32 takes ten bytes (sign-extended varint).
  pb::StageBaseData stage;
  stage.set_separatedstagerewardid(-1);
  // Nine 0xFF bytes carry 63 set bits, and the closing 0x01 carries the 64th.
  EXPECT_EQ(EncodeMessage(stage), (Bytes{0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST(MessageConventionsTest, PresentEmptySubMessageIsWrittenAndKept) {
  pb::UserPropertyData wallet;
  // Merely asking for the mutable sub-message marks it as present, although no field inside it is
  // set.
  wallet.mutable_heartsdata();
  EXPECT_EQ(EncodeMessage(wallet), (Bytes{0x22, 0x00}));

  const auto decoded = Decode<pb::UserPropertyData>({0x22, 0x00});
  EXPECT_TRUE(decoded.has_heartsdata());
  EXPECT_EQ(decoded.heartsdata().hearts(), 0);
  // Presence counts in equality: an empty heartsData differs from none, even though both read
  // hearts as 0.
  EXPECT_FALSE(MessageEquals(decoded, pb::UserPropertyData{}));

  const auto without = Decode<pb::UserPropertyData>({0x08, 0x07});
  EXPECT_FALSE(without.has_heartsdata());
}

// A list of numbers may arrive as one length-delimited block or as one tagged value per element.
// Readers have to accept both, whichever form the sender chose.
TEST(MessageConventionsTest, PackedAndUnpackedListsDecodeAlike) {
  struct Case {
    const char* name;
    const google::protobuf::Message* prototype;
    Bytes packed;
    Bytes unpacked;
  };
  // Each pair differs in the tag's wire type: field 2 is 0x12 when packed and 0x10 when unpacked.
  // The progress case ends in 0 to show that list elements keep zeros, unlike plain fields.
  const Case cases[] = {
      {"Mission.conditionList", &pb::Mission::default_instance(), {0x12, 0x02, 0x01, 0x02}, {0x10, 0x01, 0x10, 0x02}},
      {"Mission.conditionProgressList",
       &pb::Mission::default_instance(),
       {0x1A, 0x02, 0x03, 0x00},
       {0x18, 0x03, 0x18, 0x00}},
      {"LeagueBaseData.leagueBoxBestRewardId",
       &pb::LeagueBaseData::default_instance(),
       {0x4A, 0x02, 0x05, 0x07},
       {0x48, 0x05, 0x48, 0x07}},
      {"NotificationBadgeReq.notificationType",
       &pb::NotificationBadgeReq::default_instance(),
       {0x0A, 0x02, 0x01, 0x04},
       {0x08, 0x01, 0x08, 0x04}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prototype is the shared default instance, so New() supplies a separate empty message of
    // the same type to parse into.
    std::unique_ptr<google::protobuf::Message> fromPacked(c.prototype->New());
    std::unique_ptr<google::protobuf::Message> fromUnpacked(c.prototype->New());
    ASSERT_TRUE(ParseInto(*fromPacked, c.packed));
    ASSERT_TRUE(ParseInto(*fromUnpacked, c.unpacked));
    EXPECT_TRUE(MessageEquals(*fromPacked, *fromUnpacked));
    // Always written packed.
    EXPECT_EQ(EncodeMessage(*fromUnpacked), c.packed);
  }

  // The packed block holding 2 sits between two single values, so the order 1, 2, 3 shows that
  // each piece is appended where it arrives.
  const auto mission = Decode<pb::Mission>({0x10, 0x01, 0x12, 0x01, 0x02, 0x10, 0x03});  // mixed forms append
  EXPECT_EQ(std::vector<int>(mission.conditionlist().begin(), mission.conditionlist().end()),
            (std::vector<int>{1, 2, 3}));
}

// Unknown fields must still be skipped correctly, so that the known fields around them are read,
// but they do not come back when the message is encoded again.
TEST(MessageConventionsTest, UnknownFieldsAreDroppedEverywhere) {
  struct Case {
    const char* name;
    const google::protobuf::Message* prototype;
    Bytes input;
    Bytes reencoded;
  };
  // Dropping a nested field also shortens every enclosing length. In the map case the value
  // shrinks from 4 bytes to 2 and its entry from 8 to 6.
  const Case cases[] = {
      // field 99 varint 7 after posX 1
      {"top level", &pb::Position::default_instance(), {0x08, 0x01, 0x98, 0x06, 0x07}, {0x08, 0x01}},
      // field 15 length-delimited "ab" inside heartsData
      {"sub-message",
       &pb::UserPropertyData::default_instance(),
       {0x22, 0x06, 0x08, 0x03, 0x7A, 0x02, 0x61, 0x62},
       {0x22, 0x02, 0x08, 0x03}},
      // field 9 varint inside a list element
      {"list element",
       &pb::BlockInfo::default_instance(),
       {0x52, 0x04, 0x08, 0x0B, 0x48, 0x01},
       {0x52, 0x02, 0x08, 0x0B}},
      // WorldMap.worldMap {1: World{worldIndex 1, field 9 = 1}}
      {"map value",
       &pb::WorldMap::default_instance(),
       {0x0A, 0x08, 0x08, 0x01, 0x12, 0x04, 0x08, 0x01, 0x48, 0x01},
       {0x0A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x08, 0x01}},
      // fixed64 and fixed32 unknowns
      {"fixed widths",
       &pb::Position::default_instance(),
       {0x19, 1, 2, 3, 4, 5, 6, 7, 8, 0x25, 1, 2, 3, 4, 0x10, 0x02},
       {0x10, 0x02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<google::protobuf::Message> message(c.prototype->New());
    ASSERT_TRUE(ParseInto(*message, c.input));
    EXPECT_EQ(EncodeMessage(*message), c.reencoded);
  }
}

TEST(MessageConventionsTest, UndeclaredEnumNumbersRoundTrip) {
  const Bytes blockBytes{0x08, 0x32};  // blockType 50
  const auto block = Decode<pb::BlockInfo>(blockBytes);
  EXPECT_EQ(static_cast<int>(block.blocktype()), 50);
  // The number is not among the declared values, yet it must be kept and not replaced by the
  // default. Code that switches on the enum can therefore meet such numbers.
  EXPECT_FALSE(pb::BlockType_IsValid(50));
  EXPECT_EQ(EncodeMessage(block), blockBytes);

  const Bytes clockBytes{0x08, 0x92, 0x21};  // error 4242
  const auto clock = Decode<pb::ServerClockRes>(clockBytes);
  EXPECT_EQ(static_cast<int>(clock.error()), 4242);
  // An error code this build does not know still has to read as a failure.
  EXPECT_NE(clock.error(), pb::NONE);
  EXPECT_EQ(EncodeMessage(clock), clockBytes);

  // An undeclared value inside a packed enum list survives too.
  const Bytes request{0x0A, 0x02, 0x01, 0x63};
  EXPECT_EQ(EncodeMessage(Decode<pb::NotificationBadgeReq>(request)), request);

  EXPECT_EQ(Decode<pb::ServerClockRes>({}).error(), pb::NONE);  // absent reads as success
}

TEST(MessageConventionsTest, LaterOccurrencesReplaceOrMerge) {
  // For a plain field the last occurrence wins, so posX is 2.
  EXPECT_EQ(Decode<pb::Position>({0x08, 0x01, 0x08, 0x02}).posx(), 2);

  // Two occurrences of heartsData merge field by field.
  const auto wallet = Decode<pb::UserPropertyData>({0x22, 0x02, 0x08, 0x03, 0x22, 0x02, 0x10, 0x04});
  EXPECT_EQ(wallet.heartsdata().hearts(), 3);
  EXPECT_EQ(wallet.heartsdata().remainingtime(), 4);

  // A later map entry with the same key replaces the earlier one.
  const auto request = Decode<pb::MasterDataReq>({0x0A, 0x04, 0x08, 0x01, 0x10, 0x05, 0x0A, 0x04, 0x08, 0x01, 0x10, 0x06});
  // Both entries have key 1, with values 5 and then 6, so one entry remains.
  ASSERT_EQ(request.masterdataversion().size(), 1u);
  EXPECT_EQ(request.masterdataversion().at(1), 6);
}

TEST(MessageConventionsTest, InvalidEncodingsFailAndLeaveMessageCleared) {
  const Bytes cases[] = {
      {0x08, 0x80},        // varint cut short
      {0x52, 0x05, 0x00},  // length past the end
      {0x0F},              // wire type 7
      {0x00, 0x01},        // field number 0
      {0x0B, 0x08, 0x01},  // group start without its end
  };
  for (const Bytes& bytes : cases) {
    pb::BlockInfo block;
    // Set beforehand so that the size check proves the old content is gone after a failed parse,
    // not merely that nothing new was added.
    block.set_hp(9);
    EXPECT_FALSE(ParseInto(block, bytes));
    EXPECT_EQ(block.ByteSizeLong(), 0u);
    EXPECT_FALSE(ParseMessage<pb::BlockInfo>(bytes).has_value());
  }
  // Empty input is no error: it is the valid encoding of an all-default message.
  EXPECT_TRUE(ParseInto(*std::make_unique<pb::BlockInfo>(), Bytes{}));
}

// Protobuf maps have no dependable iteration order, so the encoder has to sort the keys for equal
// messages to give equal bytes.
TEST(MessageConventionsTest, MapsEncodeInKeyOrderWhateverTheInsertionOrder) {
  pb::MasterDataReq a;
  (*a.mutable_masterdataversion())[18] = 3;
  (*a.mutable_masterdataversion())[1] = 2;
  pb::MasterDataReq b;
  (*b.mutable_masterdataversion())[1] = 2;
  (*b.mutable_masterdataversion())[18] = 3;
  // Key 1 comes before key 18 (0x12), though the first message inserted 18 first.
  const Bytes expected{0x0A, 0x04, 0x08, 0x01, 0x10, 0x02, 0x0A, 0x04, 0x08, 0x12, 0x10, 0x03};
  EXPECT_EQ(EncodeMessage(a), expected);
  EXPECT_EQ(EncodeMessage(b), expected);
  EXPECT_TRUE(MessageEquals(a, b));
  (*b.mutable_masterdataversion())[18] = 4;
  EXPECT_FALSE(MessageEquals(a, b));
}

TEST(MessageConventionsTest, CopiesAreDeepAndEqualityIsByValue) {
  pb::BlockInfo source;
  source.set_blocktype(pb::BLOCK_TYPE_VIRUS);
  auto* status = source.add_statusinfolist();
  status->set_status(pb::BLOCK_STATUS_ICE);
  status->set_value(2);

  pb::BlockInfo copy = source;
  EXPECT_TRUE(MessageEquals(copy, source));
  // Changes an existing element and then the list's length, so sharing either one with the source
  // would show up below.
  copy.mutable_statusinfolist(0)->set_value(1);
  copy.add_statusinfolist();
  EXPECT_EQ(source.statusinfolist_size(), 1);
  EXPECT_EQ(source.statusinfolist(0).value(), 2);
  EXPECT_FALSE(MessageEquals(copy, source));

  // Finding a status in a list by value.
  pb::BlockStatusInfo wanted;
  wanted.set_status(pb::BLOCK_STATUS_ICE);
  wanted.set_value(2);
  const auto& list = source.statusinfolist();
  // Generated messages have no operator==, so std::find would not compile here; the search needs a
  // predicate.
  EXPECT_NE(std::find_if(list.begin(), list.end(), [&](const auto& s) { return MessageEquals(s, wanted); }),
            list.end());

  // Different message types never compare equal, even when both are empty.
  EXPECT_FALSE(MessageEquals(pb::Position{}, pb::EdgeInfo{}));

  pb::Stage stage;
  stage.set_mapid("1-25-0");
  stage.add_missionlist()->set_cleared(true);
  pb::Stage other = stage;
  EXPECT_TRUE(MessageEquals(stage, other));
  // The difference sits two levels down, in a list inside a list element.
  other.mutable_missionlist(0)->add_conditionlist(1);
  EXPECT_FALSE(MessageEquals(stage, other));
}

// A message holding NaN equals its copy and its decoded encoding, in a plain
// field and in a map value alike; NaN still differs from every number.
TEST(MessageConventionsTest, NaNEqualsNaNAndNothingElse) {
  // NaN is unequal to itself in ordinary float comparison, so a plain field-by-field check would
  // say that a message differs from its own copy.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  pb::SkillBaseData skill;
  skill.set_rewardvalue(nan);
  EXPECT_TRUE(MessageEquals(skill, skill));
  EXPECT_TRUE(MessageEquals(Decode<pb::SkillBaseData>(EncodeMessage(skill)), skill));
  pb::SkillBaseData number;
  number.set_rewardvalue(2.5f);
  EXPECT_FALSE(MessageEquals(number, skill));
  // An unset value reads as 0, which is a number and so differs from NaN.
  EXPECT_FALSE(MessageEquals(skill, pb::SkillBaseData{}));

  // Repeats the check for a map value, the second place where a float can sit.
  pb::DrQuilloBaseData::Score score;
  (*score.mutable_comboscoremap())[3] = nan;
  pb::DrQuilloBaseData::Score copy = score;
  EXPECT_TRUE(MessageEquals(copy, score));
  (*copy.mutable_comboscoremap())[3] = 1.0f;
  EXPECT_FALSE(MessageEquals(copy, score));
}

}  // namespace
}  // namespace tavor
