/*
 * Checks how a profile reply from the server is turned into a ProfileInfo, and how the time since
 * a player's last access is worked out from its text. The replies are built by hand, so no server
 * or engine is needed.
 */
#include "session/account/ProfileInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavor {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// The serial number follows the type, so type 4 gets 104 and badges of different types stay
// distinct.
proto::UserBadgeData Badge(int type, bool isNew, bool isEquip) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(type));
    badge.set_serialnumber(100 + type);
    badge.set_isnew(isNew);
    badge.set_isequip(isEquip);
    return badge;
}

// The result has a fixed order of Game, Zinnet, Facebook, whatever the order of the keys, which a
// protobuf map does not keep. "none" and an unknown key such as "mail" add nothing. A connection
// counts even when its id is empty, as with "Game" in the third case.
TEST(ProfileInfoTest, ConnectionsMatchWithoutCaseAndSkipNone) {
    const struct {
        std::vector<std::pair<const char*, const char*>> keys;
        std::vector<ProfileConnection> connections;
        const char* zinnetId;
        const char* facebookId;
    } cases[] = {
        {{{"none", "x"}, {"game", "g1"}}, {ProfileConnection::Game}, "", ""},
        {{{"NONE", ""}}, {}, "", ""},
        {{{"Facebook", "fb7"}, {"ZINNET", "z9"}, {"Game", ""}},
         {ProfileConnection::Game, ProfileConnection::Zinnet, ProfileConnection::Facebook},
         "z9",
         "fb7"},
        {{{"mail", "m"}, {"zinnet", "z1"}}, {ProfileConnection::Zinnet}, "z1", ""},
    };
    for (const auto& c : cases) {
        proto::ProfileRes res;
        for (const auto& [key, id] : c.keys) (*res.mutable_friendshipmap())[key] = id;
        const ProfileInfo info = ReadProfileRes(5, res);
        EXPECT_EQ(info.connections, c.connections) << c.keys.size();
        EXPECT_EQ(info.zinnetId, c.zinnetId);
        EXPECT_EQ(info.facebookId, c.facebookId);
    }
}

TEST(ProfileInfoTest, BadgesAndFigures) {
    proto::ProfileRes res;
    res.set_nickname("ann");
    res.set_thumbnail("12");
    res.set_totalstars(40);
    res.set_leaguegrade(3);
    res.set_lastseasonmmrpoint(1500);
    res.set_iscooldownsendingheart(true);
    *res.add_ownedbadgelist() = Badge(0, true, false);
    *res.add_ownedbadgelist() = Badge(4, true, true);
    *res.add_ownedbadgelist() = Badge(2, false, false);

    ProfileInfo info = ReadProfileRes(77, res);
    EXPECT_EQ(info.userNo, 77);
    EXPECT_EQ(info.nickname, "ann");
    EXPECT_EQ(info.thumbnail, "12");
    EXPECT_FALSE(info.badge);  // no badge worn
    EXPECT_EQ(info.totalStars, 40);
    EXPECT_EQ(info.leagueGrade, 3);
    EXPECT_EQ(info.lastSeasonMmrPoint, 1500);
    EXPECT_TRUE(info.isCooldownSendingHeart);
    ASSERT_EQ(info.ownedBadges.size(), 2u);  // type 0 is not shown
    EXPECT_EQ(info.ownedBadges[0].badgetype(), 4);
    // This badge went in as new and equipped; in the owned list both marks are cleared.
    EXPECT_FALSE(info.ownedBadges[0].isnew());
    EXPECT_FALSE(info.ownedBadges[0].isequip());
    EXPECT_EQ(info.ownedBadges[1].badgetype(), 2);

    *res.mutable_badge() = Badge(4, false, true);
    // The worn badge comes from its own field of the reply and not from the equip mark in the
    // owned list, which left it empty above.
    info = ReadProfileRes(77, res);
    ASSERT_TRUE(info.badge);
    EXPECT_EQ(info.badge->badgetype(), 4);
}

// Text with a Z is read as UTC, text without one in the offset passed in. 06:23:20 less 9 hours is
// 21:23:20 the day before, 50 minutes or 3000 s before now. Unreadable text gives no value, and a
// time in the future gives zero, not a negative span.
TEST(ProfileInfoTest, LastAccessElapsed) {
    const ServerTime now = ServerTimeFromEpochMilliseconds(1'700'000'000'000);
    const struct {
        const char* text;
        std::optional<std::chrono::seconds> elapsed;
    } cases[] = {
        {"", std::nullopt},
        {"not a date", std::nullopt},
        {"2023-11-14T21:23:20Z", 3000s},  // now is 22:13:20 UTC
        {"2023-11-15 06:23:20", 3000s},   // device-local at UTC+9
        {"2023-11-15T00:00:00Z", 0s},     // ahead of the server clock
    };
    for (const auto& c : cases) {
        ProfileInfo info;
        info.lastAccessTime = c.text;
        EXPECT_EQ(LastAccessElapsed(info, now, 9h), c.elapsed) << c.text;
    }
}

}  // namespace
}  // namespace tavor
