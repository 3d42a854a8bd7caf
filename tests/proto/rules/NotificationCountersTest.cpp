/*
 * Covers three things the lobby shows or reports: badge counters, the player's location code and
 * the slots for special offers. Counter answers are merged into what is already stored, and a
 * failed answer leaves everything alone. The location is worked out from the scene and its open
 * popups, and UserLocation passes on a code when it differs from the last one. The location also
 * decides whether friend invites and the mailbox button are available.
 */
#include "proto/rules/NotificationCounters.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

// Keeps repeated types and their order, which the case with two shop entries depends on.
proto::NotificationBadgeRes Res(std::initializer_list<std::pair<int, int>> entries) {
    proto::NotificationBadgeRes res;
    for (const auto& [type, count] : entries) {
        auto* e = res.add_notificationbadgelist();
        e->set_notificationtype(proto::NotificationType(type));
        e->set_count(count);
    }
    return res;
}

TEST(NotificationCountersTest, AppliesAnswers) {
    NotificationCounters counters;
    const auto first = Res({{proto::NOTIFICATION_TYPE_EVENT_STAR, 4}, {proto::NOTIFICATION_TYPE_SCOUT, 2}});
    ASSERT_TRUE(counters.Apply(&first, false));
    EXPECT_EQ(counters.Count(proto::NOTIFICATION_TYPE_SCOUT), 2);
    // The answer carries 4 for this type, but it is not stored and reads as 0.
    EXPECT_EQ(counters.Count(proto::NOTIFICATION_TYPE_EVENT_STAR), 0);

    // The mailbox entry is 0, so the 1 read afterwards comes from the flag passed to Apply.
    const auto second = Res({{proto::NOTIFICATION_TYPE_MAILBOX, 0}, {proto::NOTIFICATION_TYPE_SHOP, 1},
                             {proto::NOTIFICATION_TYPE_SHOP, 0}});
    counters.Apply(&second, true);
    EXPECT_EQ(counters.Count(proto::NOTIFICATION_TYPE_MAILBOX), 1);  // unread inquiry answer
    EXPECT_FALSE(counters.ShowsDot(proto::NOTIFICATION_TYPE_SHOP));   // the later entry wins
    EXPECT_EQ(counters.Count(proto::NOTIFICATION_TYPE_SCOUT), 2);     // not named: kept

    auto failed = Res({{proto::NOTIFICATION_TYPE_SCOUT, 9}});
    failed.set_error(proto::INVALID_RESPONSE);
    // An answer with an error is dropped whole: the 9 it carries does not replace the stored 2. A
    // null answer is treated the same way.
    EXPECT_FALSE(counters.Apply(&failed, false));
    EXPECT_FALSE(counters.Apply(nullptr, false));
    EXPECT_EQ(counters.Count(proto::NOTIFICATION_TYPE_SCOUT), 2);
    EXPECT_TRUE(NotificationCounters::HasCounter(proto::NOTIFICATION_TYPE_NAVIGATION));
    EXPECT_FALSE(NotificationCounters::HasCounter(proto::NOTIFICATION_TYPE_NONE));
}

TEST(NotificationCountersTest, LocationRecomputeAndSends) {
    struct Case {
        LocationScene scene;
        OpenPopups open;
        proto::UserLocationCode expected;
    };
    // The scene decides which popups matter. In the lobby the first flag wins over the second, a
    // versus game ignores all four, and an unlisted scene counts as the world map even with a
    // popup open.
    const Case cases[] = {
        {LocationScene::Lobby, {true, true, false, false}, proto::SINGLE_READY},
        {LocationScene::Lobby, {false, false, false, true}, proto::EVENT},
        {LocationScene::Lobby, {}, proto::WORLD},
        {LocationScene::SinglePlayer, {false, false, true, false}, proto::BUDDY},
        {LocationScene::SinglePlayer, {}, proto::SINGLE},
        {LocationScene::VersusLobby, {true, false, false, false}, proto::MULTI},
        {LocationScene::VersusLobby, {false, true, false, false}, proto::SCOUT},
        {LocationScene::VersusGame, {true, true, true, true}, proto::MULTI_GAME_PLAY},
        {LocationScene::Other, {true, false, false, false}, proto::WORLD},
    };
    for (const auto& c : cases) EXPECT_EQ(RecomputeLocation(c.scene, c.open), c.expected);

    UserLocation location;
    EXPECT_EQ(location.Set(proto::SHOP), proto::SHOP);
    // The code is unchanged, so there is nothing to send a second time.
    EXPECT_FALSE(location.Set(proto::SHOP));
    EXPECT_FALSE(AcceptsFriendBattleInvite(location.Current(), false));
    EXPECT_FALSE(MailboxButtonEnabled(location.Current()));
    EXPECT_TRUE(AcceptsFriendBattleInvite(proto::MULTI, false));
    // The second argument refuses the invite by itself, whatever the location would allow.
    EXPECT_FALSE(AcceptsFriendBattleInvite(proto::WORLD, true));
}

TEST(NotificationCountersTest, OfferSlotsAdmissionAndMatching) {
    EXPECT_EQ(SpecialOfferSlotFor(proto::SPECIAL_OFFER_DISPLAY_ICON, proto::SPECIAL_OFFER_LOCATION_WORLD_MAP),
              ESpecialOfferType::Icon);
    EXPECT_EQ(SpecialOfferSlotFor(proto::SPECIAL_OFFER_DISPLAY_POPUP, proto::SPECIAL_OFFER_LOCATION_MULTI_LOBBY),
              ESpecialOfferType::MultiLobby);
    // An offer displayed in the shop has no slot, so callers must handle an empty result.
    EXPECT_FALSE(SpecialOfferSlotFor(proto::SPECIAL_OFFER_DISPLAY_SHOP, proto::SPECIAL_OFFER_LOCATION_SHOP));
    EXPECT_TRUE(OpensAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_BOTH));
    EXPECT_FALSE(OpensAdmissionPurchase(proto::RICH_EVENT_ADMISSION_TYPE_EVENT_ONLY));
    EXPECT_TRUE(VersusBoardResendsMatchingStatus(proto::MATCHING_STATUS_USER_READY));
    // -1 is no status of the enum; it counts as nothing to send again, not as a fault.
    EXPECT_FALSE(VersusBoardResendsMatchingStatus(-1));
    EXPECT_FALSE(VersusBoardResendsMatchingStatus(proto::MATCHING_STATUS_GAME_START));
}

}  // namespace
}  // namespace tavor
