/*
 * Pins the text that EnumName gives for generated enum values and that EnumMemberName gives for
 * bare type and value names. The expected rule drops the type name from the front of the value
 * name, ignoring case and underscores, and joins the remaining words in Pascal case. One test runs
 * it over real schema values, one over numbers that no value declares, and one feeds in plain
 * strings, so edge cases need no matching schema enum.
 */
#include "proto/messages/EnumNames.h"

#include <gtest/gtest.h>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Result.pb.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

namespace tavor {
namespace {

TEST(EnumNamesTest, GeneratedMemberNames) {
  struct Row {
    // Kept as std::string so that EXPECT_EQ compares characters; two char pointers would be
    // compared by address.
    std::string name;
    const char* expected;
  };
  const Row rows[] = {
      // analytics item names
      {EnumName(pb::ITEM_CODE_TIMEPLUS), "Timeplus"},
      {EnumName(pb::ITEM_CODE_ONE_BLOCK_DEL), "OneBlockDel"},
      {EnumName(pb::ITEM_CODE_GACHA_TICKET_NORMAL), "GachaTicketNormal"},
      {EnumName(pb::ITEM_CHARACTER_CODE_NONE), "ItemCharacterCodeNone"},  // prefix does not match
      // badge pictures
      {EnumName(pb::BADGE_TYPE_WORLD_1), "World1"},
      {EnumName(pb::BADGE_TYPE_WORLD_16), "World16"},
      {EnumName(pb::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE), "AstrineEventWorldStarPiece"},
      {EnumName(pb::BADGE_GRADE_TYPE_GOLD), "Gold"},
      {EnumName(pb::BADGE_GRADE_TYPE_PLATINUM), "Platinum"},
      // character text labels
      {EnumName(pb::CHARACTER_CODE_NONE), "None"},
      {EnumName(pb::CHARACTER_CODE_DR_01), "Dr01"},
      {EnumName(pb::CHARACTER_CODE_MAX), "Max"},
      {EnumName(pb::CHARACTER_CODE_SUB_58), "Sub58"},
      {EnumName(pb::CHARACTER_CODE_SUB_MAX), "SubMax"},
      // tutorial titles
      {EnumName(pb::TUTORIAL_EVENT_KEY_IMAGE_O_X_BOX), "ImageOXBox"},
      {EnumName(pb::TUTORIAL_EVENT_KEY_AUTO_BASIC_PLAY_2), "AutoBasicPlay2"},
      {EnumName(pb::TUTORIAL_EVENT_KEY_DEMO_10_STAGE_CLEAR), "Demo10StageClear"},
      {EnumName(pb::TUTORIAL_TypE_MAX), "Max"},  // prefix compared ignoring case
      // other shapes
      {EnumName(pb::ROTATION_TYPE_0), "_0"},
      {EnumName(pb::SNS_HALVERN_TYPE), "SnsHalvernType"},
      {EnumName(pb::BLOCK_TYPE_GIMMICK_WALL), "GimmickWall"},
      {EnumName(pb::REWARD_TYPE_NONE), "None"},
      {EnumName(pb::A_REMOVE_LINE_WIDTH), "ARemoveLineWidth"},
      {EnumName(pb::TYPE_INT), "TypeInt"},
      {EnumName(pb::NOTIFICATION_TYPE_SHOP), "Shop"},
      {EnumName(pb::NONE), "None"},
      {EnumName(pb::VRK_HALVERN_ACCOUNT_NOT_LINKED), "VrkHalvernAccountNotLinked"},
      {EnumName(pb::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_CLAP), "TalkClap"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.name, row.expected);
  }
}

TEST(EnumNamesTest, UndeclaredNumbersNameThemselves) {
  // The casts make values that no enumerator declares; the expected name is the decimal number,
  // with its sign for -7.
  EXPECT_EQ(EnumName(static_cast<pb::TutorialEventKey>(12345)), "12345");
  EXPECT_EQ(EnumName(static_cast<pb::BadgeType>(-7)), "-7");
  EXPECT_EQ(EnumName(static_cast<pb::ErrorCode>(4242)), "4242");
}

TEST(EnumNamesTest, RuleOnBareNames) {
  EXPECT_EQ(EnumMemberName("Foo", "FOO"), "Foo");     // nothing left after the prefix: kept whole
  EXPECT_EQ(EnumMemberName("Foo", "FOO__"), "Foo");   // only underscores left: kept whole
  // A rest that starts with a digit gets a leading underscore, which keeps the result a valid
  // identifier.
  EXPECT_EQ(EnumMemberName("Foo", "FOO_2"), "_2");
  EXPECT_EQ(EnumMemberName("FooBar", "FOOBAR_X"), "X");  // prefix compared without underscores
  EXPECT_EQ(EnumMemberName("Foo", "FO"), "Fo");       // value shorter than the prefix
  // A letter after a digit is a capital, so B2C stays B2C. A capital after a lower-case letter is
  // kept, so dE gives DE, not De.
  EXPECT_EQ(EnumMemberName("Foo", "A_B2C_dE"), "AB2CDE");
}

}  // namespace
}  // namespace tavor
