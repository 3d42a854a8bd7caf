/*
 * Checks how the error code of a reply is found and read for many message types at once.
 * ResultCodeField works on a message descriptor and finds the field whatever its number, and
 * ReplyError turns a message or an optional one into a code. A missing reply and a type without a
 * code field have their own answers.
 */
#include "proto/messages/ReplyErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>

#include "Event.pb.h"
#include "Mission.pb.h"
#include "Shop.pb.h"
#include "Single.pb.h"
#include "proto/messages/MessageConventions.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

namespace tavor {
namespace {

TEST(ReplyErrorsTest, ResultCodeFieldIsFoundByNameWhateverItsNumber) {
  // Every message of the four files with a result code, and its number.
  std::vector<std::string> unusual;
  // Counts over all four files together, 27 in the end. Adding or removing a message with a result
  // code changes the sum that is expected below.
  int withCode = 0;
  for (const char* name : {"Single.proto", "Event.proto", "Shop.proto", "Mission.proto"}) {
    // The generated pool only knows files whose generated code is linked in. An unknown name gives
    // null, so the assertion has to stand before the loop.
    const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(name);
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < file->message_type_count(); ++i) {
      const auto* field = ResultCodeField(*file->message_type(i));
      if (field == nullptr) continue;
      ++withCode;
      if (field->number() != 1) unusual.push_back(file->message_type(i)->name() + ":" + std::to_string(field->number()));
    }
  }
  // The order matters in this comparison: it follows the list of file names and then the order of
  // messages within each file.
  EXPECT_EQ(unusual, (std::vector<std::string>{"GameResult:24", "ReceiveEventRewardRes:3"}));
  EXPECT_EQ(withCode, 9 + 8 + 7 + 3);
  EXPECT_EQ(ResultCodeField(*pb::EventScoutDiscountInfoRes1_3_5::descriptor()), nullptr);
  EXPECT_EQ(ResultCodeField(*pb::StageItemData::descriptor()), nullptr);
}

TEST(ReplyErrorsTest, ReplyErrorReadsTheCodeOrTheMissingReplyCode) {
  // A result whose only field is 24 reads as an error result.
  const std::vector<std::uint8_t> onlyError{0xC0, 0x01, 0x8A, 0x27};
  const auto result = ParseMessage<pb::GameResult>(onlyError);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(ReplyError(&*result), pb::STAGE_NOT_FOUND);
  EXPECT_EQ(ReplyError(result), pb::STAGE_NOT_FOUND);

  // An empty optional stands for a reply that never came or did not parse. INVALID_RESPONSE is the
  // default, and a caller can pass a code that fits better.
  EXPECT_EQ(ReplyError(std::optional<pb::ContinueGameRes>{}), pb::INVALID_RESPONSE);
  EXPECT_EQ(ReplyError(std::optional<pb::BonusStageDailyProgressRes>{}, pb::NETWORK_ERROR), pb::NETWORK_ERROR);
  const pb::ContinueGameRes success;
  EXPECT_EQ(ReplyError(&success), pb::NONE);
  const pb::EventScoutDiscountInfoRes1_3_5 withoutCode;
  EXPECT_EQ(ReplyError(&withoutCode), pb::NONE);

  // A code the enum does not declare is still an error.
  const auto newer = ParseMessage<pb::MissionListRes>(std::vector<std::uint8_t>{0x08, 0xC2, 0x4D});  // 9922
  ASSERT_TRUE(newer.has_value());
  // The field keeps the undeclared number, so the comparison is made as an int.
  EXPECT_EQ(static_cast<int>(ReplyError(newer)), 9922);
}

}  // namespace
}  // namespace tavor
