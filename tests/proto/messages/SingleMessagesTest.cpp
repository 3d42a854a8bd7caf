/*
 * Covers the messages of a single-player game, from the stage-ready request over pill launches and
 * assistant skills to the end report and the continue reply. Outgoing messages are filled from
 * plain structs, and the tests pin how floats, milliseconds and sums become int32 fields. Incoming
 * replies are reduced to optionals, so a caller sees only what was granted. The pill counter is
 * the one object here that keeps state between calls, and it lasts for one play.
 */
#include "proto/messages/SingleMessages.h"

#include <gtest/gtest.h>

#include <limits>

#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SingleMessagesTest, GameEndSigIsFilledFromThePlay) {
    GameEndReport report;
    report.gameEndType = proto::GAME_END_TYPE_CLEAR;
    report.score = 1234.9f;
    report.remainingBonusScore = 100;
    report.buddyBonusScore = 20;
    report.itemBonusScore = 3;
    report.totalScore = 1357;
    report.gameTimeMilliseconds = 6999;
    report.moveCountLimit = 4;
    report.maxCombo = 5;
    report.maxChain = 2;
    report.gainBrickCoin = 7;
    report.gainTotalSp = 88.7f;
    report.mainSkillActiveCount = 1;
    report.subSkillActiveCount1 = 2;
    report.subSkillActiveCount2 = 3;
    const std::map<proto::ItemCode, std::int32_t> used = {
        {proto::ITEM_CODE_ONE_BLOCK_DEL, 1},       {proto::ITEM_CODE_CAPSULE_DEL, 2},
        {proto::ITEM_CODE_SKILL_FULL, 3},          {proto::ITEM_CODE_CONTINUE_MOVECOUNT, 1},
        {proto::ITEM_CODE_CONTINUE_TIMEPLUS, 2},   {proto::ITEM_CODE_BOOMERANG, 4},
        {proto::ITEM_CODE_SHELL, 9}};
    // The report holds only a pointer to the map, so the map must live until FillGameEndSig has
    // run.
    report.usedItemCounts = &used;

    const proto::GameEndSig sig = FillGameEndSig(report);
    // Fractions are cut off and not rounded: 1234.9 gives 1234, and 6999 ms gives 6 seconds.
    EXPECT_EQ(sig.score(), 1234);
    EXPECT_EQ(sig.remainingseconds(), 6);
    // The bonus is the sum of the three bonus parts, 100 + 20 + 3.
    EXPECT_EQ(sig.bonusscore(), 123);
    EXPECT_EQ(sig.gaintotalskillpoint(), 88);
    // Both continue items share one field, 1 + 2. The other counted items have their own fields,
    // up to the boomerang's 4 in field 19, while the shell's 9 appears nowhere in the bytes.
    EXPECT_EQ(sig.continueitemusecount(), 3);
    // Every field at its number, by hand; field 9 never travels.
    EXPECT_EQ(EncodeMessage(sig), (Bytes{0x08, 0x05, 0x10, 0xD2, 0x09, 0x18, 0x7B, 0x20, 0xCD, 0x0A, 0x28, 0x06,
                                         0x30, 0x04, 0x38, 0x05, 0x40, 0x02, 0x50, 0x07, 0x58, 0x58, 0x60, 0x01,
                                         0x68, 0x02, 0x70, 0x03, 0x78, 0x01, 0x80, 0x01, 0x02, 0x88, 0x01, 0x03,
                                         0x90, 0x01, 0x03, 0x98, 0x01, 0x04}));
}

TEST(SingleMessagesTest, GameEndSigTruncatesTowardZeroAndSaturates) {
    struct Case {
        std::int64_t milliseconds;
        float score;
        std::int32_t seconds;
        std::int32_t sentScore;
    };
    // Truncation goes toward zero, so -1500 ms is -1 second and not -2. Converting a float outside
    // the int32 range, or NaN, to an integer is undefined in C++, so the range has to be checked
    // before the cast: 3e10 stops at the maximum and NaN becomes 0.
    const Case cases[] = {
        {999, 0.99f, 0, 0},
        {-1500, -3.7f, -1, -3},
        {std::numeric_limits<std::int64_t>::max(), 3e10f, std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
        {0, std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        GameEndReport report;
        report.gameTimeMilliseconds = c.milliseconds;
        report.score = c.score;
        // The maximum plus 1 would overflow an int32, which is undefined for signed numbers, so
        // the sum has to be limited and not wrap to a negative bonus.
        report.remainingBonusScore = std::numeric_limits<std::int32_t>::max();
        report.itemBonusScore = 1;
        const proto::GameEndSig sig = FillGameEndSig(report);
        EXPECT_EQ(sig.remainingseconds(), c.seconds) << c.milliseconds;
        EXPECT_EQ(sig.score(), c.sentScore) << c.score;
        EXPECT_EQ(sig.bonusscore(), std::numeric_limits<std::int32_t>::max());
    }
}

TEST(SingleMessagesTest, PillCountStartsAtOneAndSurvivesAContinue) {
    GamePillCounter counter;
    proto::BlockInfo pill;
    pill.set_uid(9);
    pill.set_blocktype(proto::BLOCK_TYPE_PILL_TWO);
    // The counter goes up before it is written to the message, so the first pill of a play carries
    // 1 and not 0.
    EXPECT_EQ(counter.Launch(pill).pillcount(), 1);
    const proto::GamePillSig second = counter.Launch(pill);
    EXPECT_EQ(second.pillcount(), 2);
    EXPECT_EQ(second.blockinfo().uid(), 9);
    EXPECT_EQ(second.gameendtype(), proto::GAME_END_TYPE_NONE);
    // A continue keeps counting; only a new play resets.
    EXPECT_EQ(counter.Launch(pill).pillcount(), 3);
    // Without a reset between plays the next first pill would go out as number 4.
    counter.Reset();
    EXPECT_EQ(counter.Launch(pill).pillcount(), 1);
}

TEST(SingleMessagesTest, AssistantSkillsReportPillsAndTimeOnly) {
    struct Case {
        std::int32_t rewardType;
        bool timeLimited;
        std::optional<std::int32_t> sent;
    };
    // The three pill rewards send the pill value whether or not the stage is timed, cut from 2.9
    // to 2. Extra time is reported only in a timed stage, cut from 5.5 to 5. A score bonus sends
    // nothing in either case.
    const Case cases[] = {
        {proto::A_BONUS_PILL, false, 2},       {proto::A_CHECK_PILL_ADD, true, 2},
        {proto::A_END_CHECK_PILL_ADD, false, 2}, {proto::A_TIME_UP, true, 5},
        {proto::A_TIME_UP, false, std::nullopt}, {proto::A_BONUS_SCORE, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto sig = AssistantSkillSig(c.rewardType, 2.9f, 5.5f, c.timeLimited);
        // This has to be an assertion, because the lines below read both optionals. Rows without a
        // message end at the next line.
        ASSERT_EQ(sig.has_value(), c.sent.has_value()) << c.rewardType;
        if (!sig) continue;
        EXPECT_EQ(sig->rewardtype(), c.rewardType);
        EXPECT_EQ(sig->rewardvalue(), *c.sent);
    }
}

TEST(SingleMessagesTest, StageReadyRequestAndGrantedItems) {
    // The first flag decides whether a slot is sent: the third slot has only that one set and
    // still goes out, while the mushroom has neither and leaves no entry. Items keep their slot
    // order.
    const std::vector<ReadyItemSlot> slots{
        {proto::ITEM_CODE_SHELL, true, true, proto::COIN},
        {proto::ITEM_CODE_MUSHROOM, false, false, proto::COIN},
        {proto::ITEM_CODE_TIMEPLUS, true, false, proto::DIAMOND},
    };
    const proto::StageReadyReq request = BuildStageReadyReq("1-25-0", slots);
    // gameMode 1, selectStage "1-25-0", then the two selected items.
    EXPECT_EQ(EncodeMessage(request), (Bytes{0x08, 0x01, 0x12, 0x06, '1', '-', '2', '5', '-', '0', 0x1A, 0x05, 0x08,
                                             0xF9, 0x55, 0x10, 0x04, 0x1A, 0x05, 0x08, 0xFB, 0x55, 0x10, 0x02}));

    proto::StageReadyRes res;
    // Having the submessage is not enough, because mutable_ access alone makes it present. An item
    // counts only when its id names one, so a submessage with the none item or with id 0 reads as
    // nothing granted.
    EXPECT_FALSE(RandomBoxItem(res).has_value());
    res.mutable_randomboxitem()->set_itemid(proto::ITEM_CODE_NONE);
    EXPECT_FALSE(RandomBoxItem(res).has_value());
    res.mutable_failbonusitem();  // present, item 0
    EXPECT_FALSE(FailBonusItem(res).has_value());
    res.mutable_failbonusitem()->set_itemid(proto::ITEM_CODE_TIMEPLUS);
    res.mutable_failbonusitem()->set_appliedvalue(10.0f);
    ASSERT_TRUE(FailBonusItem(res).has_value());
    EXPECT_EQ(FailBonusItem(res)->appliedvalue(), 10.0f);
}

TEST(SingleMessagesTest, ContinueReplyGrantsTimeOrPills) {
    proto::ContinueGameRes time;
    time.set_gametimelimit(30);
    time.set_pillmovelimitcount(5);
    time.set_transactionid("tx-1");
    time.mutable_propertydata()->set_diamonds(40);
    const ContinueGrant timeGrant = ReadContinueGameRes(&time);
    EXPECT_EQ(timeGrant.error, proto::NONE);
    // The clock is 30 * 1000 ms plus one more second.
    EXPECT_EQ(timeGrant.playClockMilliseconds, 31000);
    // A time limit takes precedence: the reply also has a pill limit of 5, and it is ignored.
    EXPECT_FALSE(timeGrant.remainingPills.has_value());
    ASSERT_TRUE(timeGrant.wallet.has_value());
    EXPECT_EQ(timeGrant.wallet->diamonds(), 40);
    EXPECT_EQ(timeGrant.transactionToConfirm, "tx-1");

    proto::ContinueGameRes pills;
    pills.set_pillmovelimitcount(5);
    const ContinueGrant pillGrant = ReadContinueGameRes(&pills);
    EXPECT_FALSE(pillGrant.playClockMilliseconds.has_value());
    // With the time limit at 0 the pill limit is used. The reply has no property data and no
    // transaction id, so the wallet and the transaction stay empty as well.
    EXPECT_EQ(pillGrant.remainingPills, 5);
    EXPECT_FALSE(pillGrant.wallet.has_value());
    EXPECT_FALSE(pillGrant.transactionToConfirm.has_value());

    proto::ContinueGameRes negative;
    // A negative time limit is not the same as none. It gives no clock, and it does not fall back
    // to the 5 pills either.
    negative.set_gametimelimit(-5);
    negative.set_pillmovelimitcount(5);
    const ContinueGrant none = ReadContinueGameRes(&negative);
    EXPECT_FALSE(none.playClockMilliseconds.has_value());
    EXPECT_FALSE(none.remainingPills.has_value());

    // A copy of the full time reply, so that only the error can be the reason why the clock, the
    // wallet and the transaction are all withheld.
    proto::ContinueGameRes failed = time;
    failed.set_error(proto::NOT_ENOUGH_RUBY);
    const ContinueGrant refused = ReadContinueGameRes(&failed);
    EXPECT_EQ(refused.error, proto::NOT_ENOUGH_RUBY);
    EXPECT_FALSE(refused.playClockMilliseconds || refused.wallet || refused.transactionToConfirm);
    EXPECT_EQ(ReadContinueGameRes(nullptr).error, proto::INVALID_RESPONSE);
}

}  // namespace
}  // namespace tavor
