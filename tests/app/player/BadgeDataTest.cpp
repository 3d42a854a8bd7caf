/*
 * Checks two small stores that follow server data: the held badges with the one that is worn, and
 * the league box with its cool-down and keys. The fixture counts the badge store's change signals,
 * so the tests see both the resulting state and whether listeners were told. The league box takes
 * two kinds of reply in turn and is asked with a time passed in, so no real clock is involved.
 */
#include "app/player/BadgeData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/player/LeagueBoxData.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

// The raw number is cast, which lets a test use types such as 123 that it treats as not held.
proto::UserBadgeData Badge(std::int32_t type, bool equip, bool isNew = false, std::int32_t order = 0) {
    proto::UserBadgeData b;
    b.set_badgetype(static_cast<proto::BadgeType>(type));
    b.set_isequip(equip);
    b.set_isnew(isNew);
    b.set_order(order);
    return b;
}

// Keeps the order of the list, since the tests check order as well as content.
std::vector<int> Types(const std::vector<proto::UserBadgeData>& list) {
    std::vector<int> types;
    for (const auto& b : list) types.push_back(b.badgetype());
    return types;
}

class BadgeDataTest : public ::testing::Test {
protected:
    static constexpr std::int32_t A = 100001;  // world 1
    static constexpr std::int32_t B = 100002;  // world 2
    BadgeData badges;
    int pulses = 0;
    // Adding a bool counts 1 for true and 0 for false, so just the rising signal is counted. The
    // member must stay below the two it uses: members are initialised in declaration order.
    engine::Subscription watch = badges.updateBadge.SubscribeChanges([this](const bool& v) { pulses += v; });
};

TEST_F(BadgeDataTest, AnEquippedBadgeAddedOverAnotherTakesTheWornSlotWithOnePulse) {
    badges.AddBadge(Badge(A, true));
    badges.AddBadge(Badge(B, false));
    // The single pulse comes from A; adding B unequipped gives none.
    ASSERT_EQ(pulses, 1);
    EXPECT_EQ(badges.badgeType(), A);

    // The same type again replaces the entry in place and wears it.
    badges.AddBadge(Badge(B, true, true, 7));
    EXPECT_EQ(pulses, 2);
    EXPECT_EQ(badges.badgeType(), B);
    // Wearing B clears the flag on A's entry, so at most one entry is marked, and A is still held.
    EXPECT_FALSE(badges.GetBadgeData(static_cast<proto::BadgeType>(A))->isequip());
    EXPECT_EQ(badges.GetMyBadgeData()->order(), 7);
    EXPECT_TRUE(badges.IsEquippedAnyBadge());

    // Wearing the worn type again marks it and does not pulse.
    badges.SetBadgeType(static_cast<proto::BadgeType>(B));
    EXPECT_EQ(pulses, 2);
    // Wearing type none takes the badge off: one pulse, no worn record, and B stays held with its
    // flag cleared.
    badges.SetBadgeType(proto::BADGE_TYPE_NONE);
    EXPECT_EQ(pulses, 3);
    EXPECT_FALSE(badges.IsEquippedAnyBadge());
    EXPECT_EQ(badges.GetMyBadgeData(), nullptr);
    EXPECT_FALSE(badges.GetBadgeData(static_cast<proto::BadgeType>(B))->isequip());
}

TEST_F(BadgeDataTest, ViewedMarksAndTheListLeaveOutTypeNone) {
    badges.AddBadge(Badge(B, false, true));
    badges.AddBadge(Badge(proto::BADGE_TYPE_NONE, false));
    badges.AddBadge(Badge(A, false, true));
    // The order is that of adding, B before A, and not that of the type numbers.
    EXPECT_THAT(Types(badges.List()), ElementsAre(B, A));
    EXPECT_EQ(badges.GetBadgeData(proto::BADGE_TYPE_NONE), nullptr);
    badges.SetDirty(static_cast<proto::BadgeType>(A));
    badges.SetDirty(static_cast<proto::BadgeType>(123));  // not held
    EXPECT_FALSE(badges.GetBadgeData(static_cast<proto::BadgeType>(A))->isnew());
    EXPECT_TRUE(badges.GetBadgeData(static_cast<proto::BadgeType>(B))->isnew());
    // A type worn but not held is no equipped badge.
    badges.SetBadgeType(static_cast<proto::BadgeType>(123));
    EXPECT_FALSE(badges.IsEquippedAnyBadge());
    // Clears the worn type as well as the entries; it was 123 just before.
    badges.Init();
    EXPECT_TRUE(badges.List().empty());
    EXPECT_EQ(badges.badgeType(), proto::BADGE_TYPE_NONE);
}

TEST(LeagueBoxDataTest, CooldownKeysAndResetsFollowTheReplies) {
    LeagueBoxData box;
    const ServerTime t0 = ServerTimeFromEpochMilliseconds(1'700'000'000'000);
    EXPECT_FALSE(box.IsLeagueBoxCooldown(t0)) << "no cool-down end";
    EXPECT_TRUE(box.IsSoldOutResetBoxCooltime()) << "before the first reply";
    EXPECT_FALSE(box.IsOpenLeagueBox()) << "0 of 0 keys";

    proto::LeagueBoxRewardTimeRes1_2 reward;
    // The end lies 60,000 ms after t0, which is why t0 plus 60 seconds is the boundary tested
    // below.
    reward.set_boxcooltimeendtime(1'700'000'060'000);
    reward.mutable_boxinitcooltimedata1_2()->set_currentinitcount(1);
    // One reset of two is used, so resets are not sold out. The reset reply below raises the count
    // to 2 and has no daily figure set, so the 2 from this reply must be kept for the sold-out
    // answer.
    reward.mutable_boxinitcooltimedata1_2()->set_todayinitcout(2);
    reward.set_currentleaguekey(2);
    reward.set_leagekeymax(3);
    box.Update(reward);
    EXPECT_TRUE(box.IsLeagueBoxCooldown(t0));
    EXPECT_FALSE(box.IsLeagueBoxCooldown(t0 + std::chrono::seconds(60))) << "the end itself is past";
    EXPECT_FALSE(box.IsLeagueBoxCooldown(std::nullopt));
    EXPECT_FALSE(box.IsSoldOutResetBoxCooltime());
    EXPECT_FALSE(box.IsOpenLeagueBox());

    proto::LeagueBoxInitCoolTimeRes1_2 reset;
    reset.set_currentinitcount(2);
    reset.set_currentleaguekey(3);
    reset.set_leagekeymax(3);
    box.Update(reset);
    // The test sets no end time on the reset reply; receiving it is what ends the cool-down.
    EXPECT_EQ(box.boxCoolTimeEndTime(), 0);
    EXPECT_FALSE(box.IsLeagueBoxCooldown(t0));
    EXPECT_TRUE(box.IsSoldOutResetBoxCooltime());
    EXPECT_TRUE(box.IsOpenLeagueBox());

    // Errors change nothing; an outright box opens with no keys.
    reward.set_error(proto::INVALID_RESPONSE);
    box.Update(reward);
    // The failed reply still carries 2 keys, while the box holds the 3 from the reset.
    EXPECT_EQ(box.currentLeagueKey, 3);
    reward.set_error(proto::NONE);
    reward.clear_boxinitcooltimedata1_2();
    reward.set_currentleaguekey(0);
    reward.set_openboxreward(true);
    box.Update(reward);
    // With 0 of 3 keys the box would be closed, so the open flag alone decides here.
    EXPECT_TRUE(box.IsOpenLeagueBox());
    EXPECT_TRUE(box.IsSoldOutResetBoxCooltime()) << "the reply carried no reset figures";
}

}  // namespace
}  // namespace tavor
