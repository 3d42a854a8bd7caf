/*
 * Builds friend records from protobuf messages and checks which friendship, names and pictures
 * they end up with. A message supplies the friendship text and a social id, and the record looks
 * that id up through the callbacks of a SocialFriendCache, which stand on two small maps and two
 * login flags. The last test sends a profile reply through ReadProfileRes first and then completes
 * its channels from the same callbacks.
 */
#include "social/friends/FriendInfo.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace tavor::social {
namespace {

// Both adapters' caches, each with one friend, and their logins.
struct Caches {
    bool zinnetLoggedIn = true;
    bool facebookLoggedIn = true;
    std::map<std::string, ZinnetFriendInfo> zinnet = {{"z1", {"z1", "Mori", "https://z/1.png"}}};
    std::map<std::string, FacebookFriendInfo> facebook = {{"f1", {"f1", "Ana", "https://f/1.png"}}};

    // The callbacks capture this and read the fields at call time. A test can therefore change a
    // login flag or a map after building the cache and see the effect, but the Caches object must
    // stay in place for as long as the cache is used.
    SocialFriendCache Cache() {
        SocialFriendCache cache;
        cache.isZinnetLoggedIn = [this] { return zinnetLoggedIn; };
        cache.isFacebookLoggedIn = [this] { return facebookLoggedIn; };
        cache.zinnetFriend = [this](const std::string& id) -> std::optional<ZinnetFriendInfo> {
            auto it = zinnet.find(id);
            if (it == zinnet.end()) return std::nullopt;
            return it->second;
        };
        cache.facebookFriend = [this](const std::string& id) -> std::optional<FacebookFriendInfo> {
            auto it = facebook.find(id);
            if (it == facebook.end()) return std::nullopt;
            return it->second;
        };
        return cache;
    }
};

// Only the friendship text and the social id vary; the other values are fixed so that tests can
// compare them directly.
proto::FriendData Friend(const char* friendship, const char* snsId) {
    proto::FriendData data;
    data.set_userno(42);
    data.set_nickname("pill");
    data.set_thumbnail("Dr01");
    data.set_friendshiptype(friendship);
    data.set_snsuserid(snsId);
    return data;
}

TEST(FriendInfoTest, FriendshipTextsAreReadWithoutCase) {
    Caches caches;
    const SocialFriendCache cache = caches.Cache();
    // The whole word has to match whatever its case: "games" gives NONE just as an empty text
    // does, although it starts with "game".
    const std::vector<std::pair<const char*, FriendshipType>> table = {
        {"Game", FriendshipType::GAME},       {"GAME", FriendshipType::GAME},     {"game", FriendshipType::GAME},
        {"zinnet", FriendshipType::ZINNET},   {"Facebook", FriendshipType::FACEBOOK}, {"", FriendshipType::NONE},
        {"none", FriendshipType::NONE},       {"games", FriendshipType::NONE},
    };
    for (const auto& [text, type] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FriendInfo(Friend(text, ""), cache).friendship, type);
    }
}

TEST(FriendInfoTest, SocialNamesComeFromTheLinkedNetworkOfTheFriendship) {
    Caches caches;
    const SocialFriendCache cache = caches.Cache();
    const FriendInfo zinnet(Friend("zinnet", "z1"), cache);
    EXPECT_EQ(zinnet.userNo, 42);
    EXPECT_EQ(zinnet.nickname, "pill");
    EXPECT_EQ(zinnet.thumbnail, "Dr01");
    EXPECT_EQ(zinnet.snsNickname, "Mori");
    EXPECT_EQ(zinnet.snsProfileImageUrl, "https://z/1.png");

    const FriendInfo facebook(Friend("facebook", "f1"), cache);
    EXPECT_EQ(facebook.snsNickname, "Ana");

    // Not cached, or a game friendship: no social name.
    EXPECT_TRUE(FriendInfo(Friend("facebook", "f2"), cache).snsNickname.empty());
    // f1 is a cached Facebook friend, so the empty name shows that a game friendship does not take
    // a name from that cache.
    EXPECT_TRUE(FriendInfo(Friend("game", "f1"), cache).snsNickname.empty());

    // A messenger friend while the messenger is logged out stays bare, even
    // if the same id is a cached Facebook friend.
    caches.zinnetLoggedIn = false;
    caches.facebook["z1"] = {"z1", "Ana again", "https://f/2.png"};
    const FriendInfo loggedOut(Friend("zinnet", "z1"), cache);
    EXPECT_TRUE(loggedOut.snsNickname.empty());
    EXPECT_TRUE(loggedOut.snsProfileImageUrl.empty());
}

TEST(FriendInfoTest, StageRecordKeepsItsStageAndSnsRecordCountsChannels) {
    Caches caches;
    // f1 stays in the Facebook map, so only the login flag can be what keeps the name of the stage
    // record empty.
    caches.facebookLoggedIn = false;
    const SocialFriendCache cache = caches.Cache();
    proto::FriendStageData stage;
    stage.set_friendshiptype("facebook");
    stage.set_snsuserid("f1");
    stage.set_stagemainindex(12);
    stage.set_stagesubindex(3);
    const FriendStageInfo onMap(stage, cache);
    EXPECT_EQ(onMap.stage, 12);
    EXPECT_EQ(onMap.stageSubIndex, 3);
    EXPECT_TRUE(onMap.snsNickname.empty());  // Facebook logged out

    proto::SnsFriendData sns;
    sns.set_friendshiptype("zinnet");
    sns.set_snsuserid("z1");
    sns.set_iscooldowngivemeheart(true);
    sns.add_friendshiplist("zinnet");
    const SnsFriendInfo one(sns, cache);
    EXPECT_FALSE(one.isMultipleFriendship);
    EXPECT_TRUE(one.isCooldownGiveMeHeart);
    EXPECT_TRUE(one.thumbnail.empty());
    EXPECT_EQ(one.snsNickname, "Mori");
    // The same message is read with one, two and then no channels. Only the list of two counts as
    // multiple, so neither a single entry nor an empty list sets the flag.
    sns.add_friendshiplist("game");
    EXPECT_TRUE(SnsFriendInfo(sns, cache).isMultipleFriendship);
    sns.clear_friendshiplist();
    EXPECT_FALSE(SnsFriendInfo(sns, cache).isMultipleFriendship);
}

// The profile's channels as the reader gives them, completed from the caches.
TEST(FriendInfoTest, ProfileFriendshipsNameEachChannelOfTheProfileFromTheCaches) {
    Caches caches;
    const SocialFriendCache cache = caches.Cache();
    proto::ProfileRes res;
    // This reference edits the map inside res, so the erase further down changes what the next
    // ReadProfileRes call reads.
    auto& map = *res.mutable_friendshipmap();
    map["game"] = "";
    map["facebook"] = "f1";
    map["FACEBOOK"] = "f9";  // read first: byte order puts upper case ahead
    map["zinnet"] = "z1";
    map["none"] = "x";
    map["stranger"] = "y";
    const ProfileFriendships profile(ReadProfileRes(7, res), cache);
    // Six keys give three entries: the two spellings of Facebook share one, and "none" and
    // "stranger" give none.
    ASSERT_EQ(profile.friendshipInfos.size(), 3u);
    // A channel without a social name still has its entry, as a pair of empty strings, so presence
    // in the map and a known name are separate facts.
    EXPECT_EQ(profile.friendshipInfos.at(FriendshipType::GAME), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(profile.friendshipInfos.at(FriendshipType::FACEBOOK), std::make_pair(std::string(), std::string()))
        << "f9 is not cached";
    EXPECT_EQ(profile.friendshipInfos.at(FriendshipType::ZINNET),
              std::make_pair(std::string("Mori"), std::string("https://z/1.png")));
    EXPECT_EQ(profile.zinnetUserId, "z1");
    EXPECT_TRUE(ProfileFriendships(ReadProfileRes(7, proto::ProfileRes()), cache).friendshipInfos.empty());

    // The cached Facebook friend under the key read first.
    map.erase("FACEBOOK");
    // With the upper case key gone, "facebook" supplies f1, which is cached, and the entry now
    // carries Ana's name and picture.
    const ProfileFriendships facebook(ReadProfileRes(7, res), cache);
    EXPECT_EQ(facebook.friendshipInfos.at(FriendshipType::FACEBOOK),
              std::make_pair(std::string("Ana"), std::string("https://f/1.png")));
}

}  // namespace
}  // namespace tavor::social
