/*
 * Covers the account side of the protocol: building login, coin and tutorial requests, and judging
 * the progress, version and reward data that come back. Most functions are pure and take all they
 * need as arguments. CollectWorldCoin is the exception, since it updates the caller's coin record
 * in place. Faults are reported as an empty optional, an error code or a text, depending on the
 * function.
 */
#include "proto/messages/UserMessages.h"

#include <gtest/gtest.h>

#include <limits>

#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

TEST(UserMessagesTest, UtcOffsetText) {
    // The minus sign is written apart from the hours, otherwise -59 seconds would lose it. Hours
    // have at least two digits and may have more. The smallest int64 has no positive counterpart,
    // so its magnitude cannot be had by plain negation; it is 2562047788015215 hours and 1808
    // seconds, which is 30:08.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},           {9 * 3600, "09:00:00"},       {-5 * 3600, "-05:00:00"},
        {5 * 3600 + 1800, "05:30:00"}, {-(3 * 3600 + 1800), "-03:30:00"}, {14 * 3600, "14:00:00"},
        {-59, "-00:00:59"},        {std::numeric_limits<std::int64_t>::min(), "-2562047788015215:30:08"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtcOffsetText(c.seconds), c.text) << c.seconds;
}

TEST(UserMessagesTest, LoginRequestFromFacts) {
    GameLoginFacts facts;
    facts.baasUserId = "u1";
    facts.deviceLanguage = "ja";
    facts.deviceCountry = "JP";
    facts.utcOffsetSeconds = -5 * 3600;
    facts.totalDiamonds = 12;
    facts.freeDiamonds = 5;
    proto::GameLoginReq req = BuildGameLoginReq(facts);
    EXPECT_EQ(req.baasuserid(), "u1");
    EXPECT_EQ(req.devicelanguage(), "ja-JP");
    EXPECT_EQ(req.usercountry(), "JP");  // the account names no country
    EXPECT_EQ(req.utcoffset(), "-05:00:00");
    EXPECT_EQ(req.eulatype(), "");  // no agreement accepted: left off the wire
    EXPECT_EQ(req.totaldiamonds(), 12);
    EXPECT_EQ(req.freediamonds(), 5);

    // The account's own country goes before the device's. The facts are changed step by step from
    // here on, so later requests still contain KR.
    facts.userCountry = "KR";
    EXPECT_EQ(BuildGameLoginReq(facts).usercountry(), "KR");
    facts.deviceCountry.clear();  // a locale without a country: the language alone
    EXPECT_EQ(BuildGameLoginReq(facts).devicelanguage(), "ja");
    facts.deviceLanguage.clear();  // no usable locale
    EXPECT_EQ(BuildGameLoginReq(facts).devicelanguage(), "");
}

TEST(UserMessagesTest, SingleProgressFaults) {
    proto::SingleProgessStateData progress;
    // With at most one star a missing last stage is accepted. From two stars on there must be one,
    // it must have a map id, and that id must be in the stage map.
    EXPECT_EQ(SingleProgressFault(progress), std::nullopt);
    progress.set_totalstars(1);
    EXPECT_EQ(SingleProgressFault(progress), std::nullopt);
    progress.set_totalstars(2);
    EXPECT_EQ(SingleProgressFault(progress), "No last cleared stage data");
    // Setting any field makes the record present, so presence alone does not satisfy the check.
    progress.mutable_lastclearedstage()->set_mainindex(3);
    EXPECT_EQ(SingleProgressFault(progress), "No last cleared stage data") << "a record without a map id";
    // Back at one star the same incomplete record is no longer a fault, because the star count is
    // looked at first.
    progress.set_totalstars(1);
    EXPECT_EQ(SingleProgressFault(progress), std::nullopt);
    progress.set_totalstars(2);

    progress.mutable_lastclearedstage()->set_mapid("1-3");
    EXPECT_EQ(SingleProgressFault(progress), "Can't find last cleared stage[1-3] in the whole stage data");
    (*progress.mutable_stagemap())["1-3"].set_mapid("1-3");
    EXPECT_EQ(SingleProgressFault(progress), std::nullopt);
}

TEST(UserMessagesTest, WorldCoinPickUps) {
    std::int32_t record = 0;
    // Coin n owns bit n - 1 of the record, so coins 1, 2 and 3 give 1 + 2 + 4 = 7. The request
    // carries the whole record and the value of this coin alone: field 1 is 25, field 2 is 7.
    ASSERT_TRUE(CollectWorldCoin(record, 1, 10));
    ASSERT_TRUE(CollectWorldCoin(record, 2, 10));
    const auto third = CollectWorldCoin(record, 3, 25);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->worldcoin(), 7);
    EXPECT_EQ(third->coinvalue(), 25);
    EXPECT_EQ(EncodeMessage(*third), (std::vector<std::uint8_t>{0x08, 0x19, 0x10, 0x07}));
    EXPECT_EQ(record, 7);

    // Numbers without a bit send nothing and keep the record.
    for (const std::int32_t number : {0, -1, 33}) {
        EXPECT_FALSE(CollectWorldCoin(record, number, 10)) << number;
        EXPECT_EQ(record, 7);
    }
    EXPECT_EQ(WorldCoinBit(31), 1 << 30);
    // Coin 32 takes the sign bit, so a negative record is valid and must not be treated as an
    // error.
    EXPECT_EQ(WorldCoinBit(32), std::numeric_limits<std::int32_t>::min());

    // A chapter at once: one request with every bit and the sum.
    const std::pair<std::int32_t, std::int32_t> coins[] = {{1, 5}, {4, 7}, {0, 100}, {5, 8}};
    // The old record is passed by value, so the new one is found only in the message. Bit 2 is
    // already set; coins 1, 4 and 5 add 1, 8 and 16, which makes 27. Coin 0 has no bit, so its 100
    // is left out and the sum is 5 + 7 + 8 = 20.
    const auto all = CollectWorldCoins(0b10, coins);
    EXPECT_EQ(all.worldcoin(), 0b11011);
    EXPECT_EQ(all.coinvalue(), 20);
    // No coin left (none given, or none with a bit): still the one request,
    // the record as it is and no coins; field 1 is then absent on the wire.
    const auto empty = CollectWorldCoins(0b101, {});
    EXPECT_EQ(empty.coinvalue(), 0);
    EXPECT_EQ(empty.worldcoin(), 0b101);
    EXPECT_EQ(EncodeMessage(empty), (std::vector<std::uint8_t>{0x10, 0x05}));
    const std::pair<std::int32_t, std::int32_t> none[] = {{0, 5}};
    EXPECT_EQ(CollectWorldCoins(0, none).coinvalue(), 0);
    const std::pair<std::int32_t, std::int32_t> large[] = {{1, std::numeric_limits<std::int32_t>::max()}, {2, 1}};
    // The sum stops at the int32 maximum and does not overflow.
    EXPECT_EQ(CollectWorldCoins(0, large).coinvalue(), std::numeric_limits<std::int32_t>::max());
}

TEST(UserMessagesTest, ContentsVersionText) {
    const struct {
        const char* text;
        const char* chapters;
        const char* characters;
    } cases[] = {{"12-34", "12", "34"}, {"12-34-56", "12", "34"}, {"-5", "", "5"}, {"3-", "3", ""}, {"1--2", "1", ""}};
    // The text is split at its dashes and only the first two parts count, so 56 is dropped and
    // "1--2" has an empty second part. The full text is kept in any case.
    for (const auto& c : cases) {
        const auto version = ParseContentsVersion(c.text);
        ASSERT_TRUE(version) << c.text;
        EXPECT_EQ(version->_versionString, c.text);
        EXPECT_EQ(version->Chapters, c.chapters) << c.text;
        EXPECT_EQ(version->Characters, c.characters) << c.text;
    }
    // There must be a dash and something beside it: "7" has no dash, and "-" leaves both parts
    // empty.
    for (const char* invalid : {"", "-", "7", "1234"}) EXPECT_FALSE(ParseContentsVersion(invalid)) << invalid;
}

TEST(UserMessagesTest, CompleteTutorialIdsInOnePackedField) {
    const proto::CompleteTutorialReq req = BuildCompleteTutorialReq(kScoutTutorialEventIds);
    // Packed means one tag and one length for all ids: field 1, 4 bytes, then 10061 (0xCD 0x4E)
    // and 10062 (0xCE 0x4E).
    EXPECT_EQ(EncodeMessage(req), (std::vector<std::uint8_t>{0x0A, 0x04, 0xCD, 0x4E, 0xCE, 0x4E}));
}

TEST(UserMessagesTest, MultiTutorialMapOnlyFromAGoodReply) {
    EXPECT_EQ(ReadStartMultiTutorialRes(nullptr).error, proto::INVALID_RESPONSE);
    proto::StartMultiTutorialRes reply;
    // A reply without an error still fails when it has no map, so NONE in the result means that
    // there is map data to use.
    EXPECT_EQ(ReadStartMultiTutorialRes(&reply).error, proto::INVALID_RESPONSE);  // empty map
    reply.set_mapdata("map");
    reply.set_error(proto::UNDER_MAINTENANCE);
    // The server's own error is passed on unchanged, even though this reply has a map.
    EXPECT_EQ(ReadStartMultiTutorialRes(&reply).error, proto::UNDER_MAINTENANCE);
    reply.set_error(proto::NONE);
    const MultiTutorialMap map = ReadStartMultiTutorialRes(&reply);
    EXPECT_EQ(map.error, proto::NONE);
    EXPECT_EQ(map.mapData, "map");
}

TEST(UserMessagesTest, ContentRewardReceivedAtTheLimit) {
    proto::ContentRewardReceivedStatusRes res;
    // The test is whether the count has reached the limit, and 0 reaches 0. A reply with neither
    // field set therefore reads as received, not as open.
    EXPECT_TRUE(IsContentRewardReceived(res));  // both 0
    res.set_maxrewardlimit(2);
    res.set_rewardedcount(1);
    EXPECT_FALSE(IsContentRewardReceived(res));
    res.set_rewardedcount(2);
    EXPECT_TRUE(IsContentRewardReceived(res));
}

}  // namespace
}  // namespace tavor
