/*
 * Checks the helpers around multiplayer skill messages: building the skill request, laying out new
 * lines, judging the attack gauge and acknowledging a used skill. Messages are compared as exact
 * wire bytes and times as float bit patterns, so a rounding difference in the last bit fails. The
 * edge cases are zero or negative sizes and empty lists.
 */
#include "proto/messages/MultiSkillMessages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace tavor {
namespace {

// Bytes are read as unsigned char, since a negative char would make the shift index outside the
// digits.
std::string Hex(const google::protobuf::Message& message) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : message.SerializeAsString()) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(MultiSkillMessagesTest, MotionTimeAddsBothFlightsInSinglePrecision) {
    // The bits are those of 0.7f; a flight of 0.5 makes it 1.2f. On the wire they follow in
    // little-endian order after tag 0x15.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SkillMotionTime(std::nullopt)), 0x3F333333u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SkillMotionTime(0.5f)), 0x3F99999Au);
    // Slot 0 is the default and stays off the wire.
    EXPECT_EQ(Hex(SkillActiveRequest(0, std::nullopt)), "15 33 33 33 3F");
    EXPECT_EQ(Hex(SkillActiveRequest(1, 0.5f)), "08 01 15 9A 99 99 3F");
}

TEST(MultiSkillMessagesTest, SignalsWithoutFieldsHaveEmptyBodies) {
    EXPECT_EQ(proto::SkillBaseAttackSigC().SerializeAsString(), "");
    EXPECT_EQ(proto::MultiGameRegenMapAlertS().SerializeAsString(), "");
    EXPECT_EQ(proto::MultiGameContinueSkillSigC().SerializeAsString(), "");
}

TEST(MultiSkillMessagesTest, NewLinesAreWholeRowsOfTheBoardWidth) {
    EXPECT_EQ(NewLineCount(16, 8), 2);
    EXPECT_EQ(NewLineCount(15, 8), 1);
    EXPECT_EQ(NewLineCount(7, 8), 0);
    EXPECT_EQ(NewLineCount(16, 0), 0);
    const auto ninth = NewLineCellOf(9, 8);
    ASSERT_TRUE(ninth.has_value());
    EXPECT_EQ(ninth->line, 1);
    EXPECT_EQ(ninth->column, 1);
    EXPECT_FALSE(NewLineCellOf(-1, 8).has_value());
    EXPECT_FALSE(NewLineCellOf(3, 0).has_value());
}

TEST(MultiSkillMessagesTest, OnlyAFirstWallMakesAWallRegeneration) {
    proto::MultiGameNewLineSigS sig;
    EXPECT_FALSE(IsWallRegeneration(sig.newlines()));
    sig.add_newlines()->set_blocktype(proto::BLOCK_TYPE_VIRUS);
    sig.add_newlines()->set_blocktype(proto::BLOCK_TYPE_GIMMICK_WALL);
    // A wall in second place does not count.
    EXPECT_FALSE(IsWallRegeneration(sig.newlines()));
    sig.mutable_newlines(0)->set_blocktype(proto::BLOCK_TYPE_GIMMICK_WALL);
    EXPECT_TRUE(IsWallRegeneration(sig.newlines()));
}

TEST(MultiSkillMessagesTest, TheGaugeIsFullFromItsMaximumOn) {
    struct Case {
        std::int32_t points, max;
        bool full;
    };
    // A maximum of 0 or below counts as not full, even when the points exceed it.
    for (const Case& c : {Case{99, 100, false}, Case{100, 100, true}, Case{130, 100, true}, Case{30, 30, true},
                          Case{0, 0, false}, Case{5, 0, false}, Case{5, -1, false}}) {
        EXPECT_EQ(IsAttackGaugeFull(c.points, c.max), c.full) << c.points << " of " << c.max;
    }
}

TEST(MultiSkillMessagesTest, TheAcknowledgementNamesTheFirstRow) {
    proto::SkillActiveSigS sig;
    // With no rows there is nothing to acknowledge.
    EXPECT_FALSE(SkillUsedAck(sig.skillbasedata()).has_value());
    sig.add_skillbasedata()->set_rewardtype(3010);
    sig.add_skillbasedata()->set_rewardtype(3004);
    const auto ack = SkillUsedAck(sig.skillbasedata());
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(static_cast<int>(ack->rewardtype()), 3010);
}

}  // namespace
}  // namespace tavor
