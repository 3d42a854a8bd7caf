/*
 * Covers the mission list: which missions appear, when a row opens, what its countdown says and
 * how a claimed reward is booked. Opening is judged by the server clock, with the device's zone
 * offset used for texts that name no zone. Claiming first takes over the wallet from the reply and
 * then adds the reward to it, so the limits are checked against the server's newest numbers.
 */
#include "proto/rules/MissionRows.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

using namespace std::chrono_literals;

// Takes the parse result without checking it, so it suits valid texts alone. The zero offset has
// no effect on texts ending in Z.
ServerTime At(std::string_view utcText) { return *ParseClockText(utcText, 0s); }

proto::MissionData Mission(int category, int condition, int progress) {
    proto::MissionData mission;
    mission.set_category(category);
    mission.set_condition(condition);
    mission.set_progress(progress);
    return mission;
}

TEST(MissionRowsTest, ListedAndClaimable) {
    EXPECT_TRUE(IsMissionListed(Mission(0, 5, 0)));
    EXPECT_FALSE(IsMissionListed(Mission(1, 5, 0)));
    EXPECT_TRUE(IsMissionRewardClaimable(Mission(0, 5, 5)));
    // Progress may run past the condition; 7 of 5 is as claimable as 5 of 5.
    EXPECT_TRUE(IsMissionRewardClaimable(Mission(0, 5, 7)));
    EXPECT_FALSE(IsMissionRewardClaimable(Mission(0, 5, 4)));
}

TEST(MissionRowsTest, RowOpensOnceTheServerClockIsPastEnabledAt) {
    const ServerTime now = At("2024-03-01T12:00:00Z");
    struct Case {
        const char* name;
        const char* enabledAt;
        std::optional<ServerTime> serverNow;
        bool open;
        std::optional<Ticks> left;
    };
    // The comparison is strict: at the instant itself the row is still closed with zero time left,
    // and one tick later it is open. Without a server clock a dated row stays closed and has no
    // countdown, while an empty text opens the row with no clock at all.
    const Case cases[] = {
        {"empty", "", std::nullopt, true, std::nullopt},
        {"one second ahead", "2024-03-01T12:00:01Z", now, false, Ticks(1s)},
        {"at the instant", "2024-03-01T12:00:00Z", now, false, Ticks(0)},
        {"just past", "2024-03-01T12:00:00Z", now + Ticks(1), true, std::nullopt},
        {"no server clock", "2024-03-01T12:00:01Z", std::nullopt, false, std::nullopt},
        // Without a zone the text is device time (here UTC+9).
        {"local text", "2024-03-01 21:00:30", now, false, Ticks(30s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case passes the 9 hour offset, but it matters just for the text without a zone:
        // 21:00:30 on the device is 12:00:30 UTC, 30 s after now.
        const auto opening = MissionRowOpening(c.enabledAt, c.serverNow, 9h);
        ASSERT_TRUE(opening.HasValue());
        EXPECT_EQ(opening->open, c.open);
        EXPECT_EQ(opening->timeLeft, c.left);
    }

    // The refresh after the second has passed opens the row.
    const auto later = MissionRowOpening("2024-03-01T12:00:01Z", now + Ticks(1s) + Ticks(1), 0s);
    ASSERT_TRUE(later.HasValue());
    EXPECT_TRUE(later->open);

    // A text that is no time is reported as an error naming the field, and is not taken as open or
    // closed.
    const auto bad = MissionRowOpening("soon", now, 0s);
    ASSERT_FALSE(bad.HasValue());
    EXPECT_EQ(bad.Error().field, "enabledAt");
}

TEST(MissionRowsTest, CountdownShowsTotalHours) {
    struct Case {
        Ticks left;
        const char* text;
    };
    // The third case is one tick short of the next second and still shows 59, so fractions are
    // cut. A time already past shows zero, not a negative figure.
    const Case cases[] = {
        {Ticks(25h), "25:00:00"},
        {Ticks(1h + 2min + 3s), "01:02:03"},
        {Ticks(49h + 59min + 59s) + Ticks(9'999'999), "49:59:59"},
        {Ticks(123h), "123:00:00"},
        {Ticks(0), "00:00:00"},
        {Ticks(-5s), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(MissionCountdownText(c.left), c.text) << c.text;
}

TEST(MissionRowsTest, RewardIsAddedWithinTheLimitsAfterTheWallet) {
    struct Case {
        const char* name;
        proto::ItemType type;
        int itemId;
        int quantity;
        bool added;
    };
    // Both limits include 99: 95 + 4 hearts and 90 + 9 items fit. One more is refused as a whole,
    // not filled up to the limit.
    const Case cases[] = {
        {"hearts to 99", proto::ITEM_TYPE_HEART, 0, 4, true},
        {"hearts past 99", proto::ITEM_TYPE_HEART, 0, 5, false},
        {"items to 99", proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_SHELL, 9, true},
        {"items past 99", proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_SHELL, 10, false},
        {"coins without limit", proto::ITEM_TYPE_COIN, 0, 100000, true},
        {"no type", proto::ITEM_TYPE_NONE, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holdings holdings;
        holdings.items[proto::ITEM_CODE_SHELL] = 90;
        proto::ReceiveMissionRewardRes reply;
        reply.mutable_propertydata()->set_coins(500);
        // The 95 hearts come with the reply and not from holdings, so refusing 5 more shows that
        // the limit is tested on the updated wallet.
        reply.mutable_propertydata()->mutable_heartsdata()->set_hearts(95);
        reply.mutable_rewarddata()->set_itemtype(c.type);
        reply.mutable_rewarddata()->set_itemid(c.itemId);
        reply.mutable_rewarddata()->set_quantity(c.quantity);
        EXPECT_EQ(ApplyMissionReward(holdings, reply, 10.0, {}), c.added);
        // The wallet comes first, whatever the reward does.
        const int coins = 500 + (c.added && c.type == proto::ITEM_TYPE_COIN ? c.quantity : 0);
        EXPECT_EQ(holdings.wallet.coins, coins);
        EXPECT_EQ(holdings.wallet.hearts, 95 + (c.added && c.type == proto::ITEM_TYPE_HEART ? c.quantity : 0));
        EXPECT_EQ(holdings.items[proto::ITEM_CODE_SHELL],
                  90 + (c.added && c.type == proto::ITEM_TYPE_GAME_ITEM ? c.quantity : 0));
    }

    Holdings holdings;
    proto::ReceiveMissionRewardRes withoutReward;
    withoutReward.mutable_propertydata()->set_diamonds(3);
    // False means that no reward was added, not that nothing changed: the 3 diamonds of the wallet
    // are taken over.
    EXPECT_FALSE(ApplyMissionReward(holdings, withoutReward, 0.0, {}));
    EXPECT_EQ(holdings.wallet.diamonds, 3);
}

}  // namespace
}  // namespace tavor
