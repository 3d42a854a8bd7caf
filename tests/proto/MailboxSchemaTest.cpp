// Mailbox.proto against the generated descriptors: the message order is the
// wire identity (msg_index), so each message is checked at its index.
#include <gtest/gtest.h>

#include "proto/messages/MessageConventions.h"
#include "proto/SchemaShape.h"

namespace tavor::schema_shape {
namespace {

// Builds the field list shared by both revisions of a mail record, which differ only in the types
// of fields 2 and 5. With "int32" and "ItemData" it yields "2 mailType int32" and "5 item
// ItemData". An enum and an int32 are both varints, so that change leaves the bytes of field 2
// alike.
std::vector<std::string> MailFields(const char* mailType, const char* item) {
  return {"1 mailId int64",  "2 mailType " + std::string(mailType), "3 title string", "4 message string",
          "5 item " + std::string(item), "6 expiredAt string"};
}

// Only the type of field 2 varies between the two revisions of this record.
std::vector<std::string> FriendMailFields(const char* mailType) {
  return {"1 mailId int64",
          "2 mailType " + std::string(mailType),
          "3 senderUserNo int64",
          "4 senderNickname string",
          "5 senderThumbnail string",
          "6 friendshipType string",
          "7 snsUserId string",
          "8 isCooldownSendingHeart bool",
          "9 isReceivedHeart bool",
          "10 expiredAt string",
          "11 friendshipList repeated string"};
}

// The caller names the record type of field 2; the two heart counters are the same in both
// revisions.
std::vector<std::string> FriendMailboxFields(const char* element) {
  return {"1 error ErrorCode", "2 mailList repeated " + std::string(element), "3 receivedHeartsCount int32",
          "4 maxHeartsCount int32"};
}

// Shared by the four requests that address a single mail; the collective request has its own
// packed id list instead.
const std::vector<std::string> kMailId = {"1 mailId int64"};

TEST(MailboxSchemaTest, Header) {
  ExpectHeader({"Mailbox.proto", {"Result.proto", "Common.proto", "User.proto"}, {"MailType"}});
  // The values jump from 9 to 99, so the numbers are compared along with the names and not
  // inferred from position.
  EXPECT_EQ(EnumValues(*FindFile("Mailbox.proto")->enum_type(0)),
            (std::vector<std::string>{"MAIL_TYPE_NONE=0", "MAIL_TYPE_ADMIN_NOTICE=1", "MAIL_TYPE_ADMIN_REWARD=2",
                                      "MAIL_TYPE_GIFT_HEART=3", "MAIL_TYPE_GIVE_ME_HEART=4", "MAIL_TYPE_PURCHASE=5",
                                      "MAIL_TYPE_ITEM_EXCEED=6", "MAIL_TYPE_LOGIN_BONUS=7", "MAIL_TYPE_SNS_LINK=8",
                                      "MAIL_TYPE_TUTORIAL_REWARD=9", "MAIL_TYPE_CS_INQUIRY=99"}));
}

// Rows are in index order from 0. The 1_2 revisions stand at the end, from index 16 on, so the
// first sixteen messages keep indexes 0 to 15. Insert nothing between existing rows unless the
// schema itself changes there.
TEST(MailboxSchemaTest, MessagesInProtocolOrder) {
  const std::vector<MessageShape> expected = {
      {"MailData", MailFields("int32", "ItemData")},
      {"FriendMailData", FriendMailFields("int32")},
      {"MailboxReq", {}},
      {"MailboxRes", {"1 error ErrorCode", "2 mailList repeated MailData"}},
      {"ReceiveItemReq", kMailId},
      {"ReceiveItemRes", {"1 error ErrorCode", "2 propertyData UserPropertyData", "3 item ItemData"}},
      {"ReceiveAllItemsReq", {"1 mailIdList repeated int64 packed"}},
      {"ReceiveAllItemsRes",
       {"1 error ErrorCode", "2 propertyData UserPropertyData", "3 itemList repeated ItemData",
        "4 processedMailIdList repeated int64 packed"}},
      {"DeleteMailReq", kMailId},
      {"DeleteMailRes", kError},
      {"FriendMailboxReq", {}},
      {"FriendMailboxRes", FriendMailboxFields("FriendMailData")},
      {"ReceiveHeartReq", kMailId},
      {"ReceiveHeartRes", {"1 error ErrorCode", "2 propertyData UserPropertyData"}},
      {"DeleteFriendMailReq", kMailId},
      {"DeleteFriendMailRes", kError},
      {"ReceiveAllItemsRes1_2",
       {"1 error ErrorCode", "2 propertyData UserPropertyData", "3 newCharacter CharacterData",
        "4 itemList repeated RewardData", "5 processedMailIdList repeated int64 packed"}},
      {"MailData1_2", MailFields("MailType", "RewardData")},
      {"MailboxRes1_2", {"1 error ErrorCode", "2 mailList repeated MailData1_2"}},
      {"FriendMailData1_2", FriendMailFields("MailType")},
      {"FriendMailboxRes1_2", FriendMailboxFields("FriendMailData1_2")},
  };
  ExpectMessages("Mailbox.proto", expected);
}

// The middle number is the position in the list above, counted from 0: ReceiveAllItemsRes is the
// eighth row and so 7, and FriendMailboxRes1_2 is the last one at 20.
TEST(MailboxSchemaTest, WireNames) {
  ExpectWireNames({
      {7, 0, "MailData"},
      {7, 4, "ReceiveItemReq"},
      {7, 7, "ReceiveAllItemsRes"},
      {7, 16, "ReceiveAllItemsRes1_2"},
      {7, 20, "FriendMailboxRes1_2"},
  });
}

// In the first case tag 0x0A is followed by length 6: one byte for 5 and five bytes for
// 5000000000, which does not fit in 32 bits and so shows that the ids are 64-bit. Item code 11021
// is 13 + 86 * 128, written as 0x8D 0x56. The two collective answers put their item list under
// different tags, 0x1A for field 3 and 0x22 for field 4, so one cannot be read as the other.
TEST(MailboxSchemaTest, GoldenEncodings) {
  const Golden cases[] = {
      // Mail id lists are packed int64.
      {"ReceiveAllItemsReq", "mailIdList: 5 mailIdList: 5000000000",
       {0x0A, 0x06, 0x05, 0x80, 0xE4, 0x97, 0xD0, 0x12}},
      // Field 3 of the collective answer is an item list; the single answer has the character there.
      {"ReceiveAllItemsRes",
       "itemList { itemId: ITEM_CODE_BOOMERANG itemType: ITEM_TYPE_GAME_ITEM quantity: 2 } "
       "processedMailIdList: 3",
       {0x1A, 0x07, 0x08, 0x8D, 0x56, 0x10, 0x04, 0x18, 0x02, 0x22, 0x01, 0x03}},
      {"ReceiveAllItemsRes1_2",
       "newCharacter { characterCode: 7 rank: 1 } itemList { itemId: 11021 itemType: ITEM_TYPE_GAME_ITEM quantity: 7 "
       "idx: 1 } processedMailIdList: 3",
       {0x1A, 0x04, 0x08, 0x07, 0x10, 0x01, 0x22, 0x09, 0x08, 0x8D, 0x56, 0x10, 0x04, 0x18, 0x07, 0x20, 0x01, 0x2A,
        0x01, 0x03}},
      // A mail type outside the enum stays a plain number.
      {"MailData1_2", R"(mailId: 1 mailType: 10 title: "t")", {0x08, 0x01, 0x10, 0x0A, 0x1A, 0x01, 't'}},
      {"ReceiveHeartRes", "propertyData { heartsData { hearts: 5 } }", {0x12, 0x04, 0x22, 0x02, 0x08, 0x05}},
      {"MailboxReq", "", {}},
      {"FriendMailboxReq", "", {}},
  };
  for (const Golden& golden : cases) ExpectGolden(golden);
}

// Protobuf parsers accept a repeated number field in either form. For field 1 the packed form is
// tag 0x0A, a length and the values; the unpacked form repeats tag 0x08 before each value. The
// three rows cover the list at fields 1, 4 and 5.
TEST(MailboxSchemaTest, MailIdListsReadPackedOrUnpacked) {
  const PackedGolden cases[] = {
      {"ReceiveAllItemsReq", "mailIdList: [5, 7]", {0x0A, 0x02, 0x05, 0x07}, {0x08, 0x05, 0x08, 0x07}},
      {"ReceiveAllItemsRes", "processedMailIdList: [5, 7]", {0x22, 0x02, 0x05, 0x07}, {0x20, 0x05, 0x20, 0x07}},
      {"ReceiveAllItemsRes1_2", "processedMailIdList: [5, 7]", {0x2A, 0x02, 0x05, 0x07}, {0x28, 0x05, 0x28, 0x07}},
  };
  for (const PackedGolden& golden : cases) ExpectPackedGolden(golden);
}

// A length-delimited field: tag, one-byte length, body.
Bytes Delimited(std::uint8_t tag, const Bytes& body) {
  // The length is a single byte, which is a valid varint only up to 127, so bodies must stay below
  // 128 bytes. The longest one here has 25.
  Bytes bytes{tag, static_cast<std::uint8_t>(body.size())};
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Takes head by value and appends to that copy, so shared pieces such as head and item can be
// reused for several records.
Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The earlier and later revisions of a mail record or list read the same bytes
// alike; the earlier MailData holds an ItemData, which has no idx, and drops it.
TEST(MailboxSchemaTest, RevisionsShareTheWire) {
  // Mail id 3, type 5, title "t" and message "m". Fields are laid out in ascending number because
  // the re-encoded bytes are compared exactly.
  const Bytes head{0x08, 0x03, 0x10, 0x05, 0x1A, 0x01, 't', 0x22, 0x01, 'm'};
  const Bytes expiry{0x32, 0x01, 'x'};
  const Bytes item{0x08, 0x8D, 0x56, 0x10, 0x04, 0x18, 0x02};
  // The item grows from 7 to 9 bytes by idx 9 (0x20 0x09), so its length byte is 9 here and 7 in
  // the record without idx. Building both through Delimited keeps the nested lengths right,
  // including that of the list entry around them.
  const Bytes mail = Concat(Concat(head, Delimited(0x2A, Concat(item, {0x20, 0x09}))), expiry);
  const Bytes mailWithoutIdx = Concat(Concat(head, Delimited(0x2A, item)), expiry);
  // Mail id 4, type 3, sender 9 named "n", both flags set, expiry "x" and two friendship kinds.
  // Fields 5 to 7 are absent and must stay absent after re-encoding.
  const Bytes friendMail{0x08, 0x04, 0x10, 0x03, 0x18, 0x09, 0x22, 0x01, 'n', 0x40, 0x01, 0x48, 0x01,
                         0x52, 0x01, 'x',  0x5A, 0x04, 'g',  'a',  'm',  'e', 0x5A, 0x01, 'Z'};
  // One mail in field 2, then 2 received hearts out of a maximum of 10.
  const Bytes friendList = Concat(Delimited(0x12, friendMail), {0x18, 0x02, 0x20, 0x0A});
  // Both revisions parse the same bytes; earlierReencoded is what the earlier one must write back,
  // and it differs from bytes only where an item carries idx.
  struct Case {
    const char* earlier;
    const char* later;
    Bytes bytes;
    Bytes earlierReencoded;
  };
  const Case cases[] = {
      {"MailData", "MailData1_2", mail, mailWithoutIdx},
      {"MailboxRes", "MailboxRes1_2", Concat({0x08, 0x07}, Delimited(0x12, mail)),
       Concat({0x08, 0x07}, Delimited(0x12, mailWithoutIdx))},
      {"FriendMailData", "FriendMailData1_2", friendMail, friendMail},
      {"FriendMailboxRes", "FriendMailboxRes1_2", friendList, friendList},
  };
  for (const Case& c : cases) {
    // Names the earlier message in any failure, since all rows share the same assertions.
    SCOPED_TRACE(c.earlier);
    const auto earlier = NewMessage(c.earlier);
    const auto later = NewMessage(c.later);
    // Fatal, because comparing the encoding of a half-read message would only add misleading
    // failures.
    ASSERT_TRUE(ParseInto(*earlier, c.bytes));
    ASSERT_TRUE(ParseInto(*later, c.bytes));
    // The later revision knows every field in the input, so it must give back exactly the bytes it
    // read.
    EXPECT_EQ(EncodeMessage(*later), c.bytes);
    EXPECT_EQ(EncodeMessage(*earlier), c.earlierReencoded);
  }
}

}  // namespace
}  // namespace tavor::schema_shape
