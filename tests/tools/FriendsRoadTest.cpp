// The friends in the running client, over the development server: the
// lobby's world map asks where the friends stand in the shown world and
// groups the game friends on their stage, leaving out a messenger friend
// while the player has no messenger login; an invitation link opened on the
// device asks the server whose token it is once the player is logged in,
// and the waiting token is dropped whatever the answer; and the friend
// exchanges the friend screens make go over the player's connection and
// change what the server keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "engine/Engine.h"
#include "session/social/FriendRequests.h"
#include "support/DevGameServer.h"
#include "ui/system/SystemManager.h"
#include "world/map/LobbyFriends.h"

namespace tavor {
namespace {

class FriendsRoadTest : public DevServerRoadFixture {
protected:
    static GlobalFriend& Friends() { return *dynamic_cast<GlobalFriend*>(Global::Inst().Friend()); }
    static std::vector<LobbyFriends*> ShownFriendIcons() {
        std::vector<LobbyFriends*> shown;
        for (LobbyFriends* icon : engine::Engine::Instance().FindObjectsOfType<LobbyFriends>()) {
            if (icon->gameObject().activeInHierarchy() && !icon->friendsStageList.empty()) shown.push_back(icon);
        }
        return shown;
    }
    test::DevGameServerStats Stats() { return server->Game()->Stats(); }
    static std::int64_t UserNo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo())->UserNo(); }
};

TEST_F(FriendsRoadTest, TheWorldMapGroupsTheGameFriendsOnTheirStage) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([] { return !ShownFriendIcons().empty(); }, 2000)) << All();
    EXPECT_EQ(Stats().friendsStageWorlds, (std::vector<std::int32_t>{1}));
    // Mika and Ren share stage 2 under one icon; Sora, a messenger friend,
    // is not placed without a messenger login.
    const std::vector<LobbyFriends*> icons = ShownFriendIcons();
    ASSERT_EQ(icons.size(), 1u) << All();
    ASSERT_EQ(icons[0]->friendsStageList.size(), 2u);
    EXPECT_EQ(icons[0]->friendsStageList[0].friendship, FriendshipType::GAME);
}

TEST_F(FriendsRoadTest, AnInvitationLinkAsksWhoseTokenItIsAndTheTokenIsDropped) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // A link to a friend's invitation (percent-escaped on the way in).
    SystemManager::Inst()->OnOpenUrl("tovrask://invite?token=inv%2D9001");
    ASSERT_TRUE(RunUntil([&] { return Stats().inviteTokens.size() == 1; }, 400)) << All();
    EXPECT_EQ(Stats().inviteTokens[0], "inv-9001");
    ASSERT_TRUE(RunUntil([] { return Friends().CachedFriendInviteToken.Value().empty(); }, 400)) << All();
    // Its answer names Mika; the invitation popup is what shows her.
    EXPECT_TRUE(Logged("social: the invite popup")) << All();

    // An unknown token: refused by the server, dropped without a word.
    SystemManager::Inst()->OnOpenUrl("tovrask://invite?token=nobody");
    ASSERT_TRUE(RunUntil([&] { return Stats().inviteTokens.size() == 2; }, 400)) << All();
    ASSERT_TRUE(RunUntil([] { return Friends().CachedFriendInviteToken.Value().empty(); }, 400)) << All();
    // A token that is not UTF-8 never reaches the server.
    SystemManager::Inst()->OnOpenUrl("tovrask://invite?token=%FF%FE");
    RunUntil([] { return false; }, 60);
    EXPECT_EQ(Stats().inviteTokens.size(), 2u);
}

TEST_F(FriendsRoadTest, TheFriendExchangesChangeWhatTheServerKeeps) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    FriendRequests::Services services;
    services.fetchSocialFriends = [](SnsType, std::function<void(const FriendRequests::SocialFriends&)> done) {
        done({.code = 0, .myUserId = "me-on-zinnet", .friendUserIds = {"sns-9003"}});
    };
    services.socialUserId = [](SnsType) { return std::string("me-on-zinnet"); };
    services.friendStore = [] { return &Friends(); };
    FriendRequests friends(Global::Inst().Server(), std::move(services));
    std::vector<std::string> heard;
    const auto code = [&](const char* what) {
        return [&heard, what](ErrorCode c) { heard.push_back(std::string(what) + " " + std::to_string(c)); };
    };
    const auto wait = [&](std::size_t n) { return RunUntil([&] { return heard.size() >= n; }, 400); };

    friends.LoadHalvernFriendCandidate([&](const CandidateList& list) {
        heard.push_back("candidates " + std::to_string(list.offered.size()) + " " + list.offered[0].appnickname());
    });
    std::vector<proto::FriendRequestData> requests;
    friends.LoadPendingFriendRequest([&](ErrorCode c, const std::vector<proto::FriendRequestData>& rows) {
        requests = rows;
        heard.push_back("requests " + std::to_string(c) + " " + std::to_string(rows.size()));
    });
    ASSERT_TRUE(wait(2)) << All();
    ASSERT_EQ(requests.size(), 2u);
    // The second request has an empty id; it goes back as it came.
    friends.AcceptFriendRequest(requests[1], code("accept"));
    friends.DeclineFriendRequest(requests[1], code("decline again"));
    friends.DeclineFriendRequest(requests[0], code("decline"));
    friends.SendFriendRequest(FriendRequestType::HALVERN_ACCOUNT, 9201, code("ask Taro"));
    friends.SendFriendRequest(FriendRequestType::HALVERN_ACCOUNT, 9201, code("ask Taro again"));
    friends.SendHeart(9001, code("heart"));
    friends.SendHeart(9001, code("heart again"));
    friends.Unfriend(9003, code("unfriend messenger friend"));
    friends.Unfriend(9002, code("unfriend Ren"));
    friends.SyncSnsFriends(SnsType::ZINNET, [&](ErrorCode c, std::int32_t n) {
        heard.push_back("sync " + std::to_string(c) + " " + std::to_string(n));
    });
    friends.FriendInvitationUrl([&](ErrorCode c, const std::string& url) {
        heard.push_back("url " + std::to_string(c) + " " + url);
    });
    ASSERT_TRUE(wait(13)) << All();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "candidates 1 Taro", "requests 0 2", "accept 0", "decline again 6003", "decline 0",
                         "ask Taro 0", "ask Taro again 6001", "heart 0", "heart again 6052",
                         "unfriend messenger friend 6010", "unfriend Ren 0", "sync 0 1",
                         "url 0 https://invite.tavor.invalid/?token=inv-" + std::to_string(UserNo())}));
    const test::DevGameServerStats stats = Stats();
    EXPECT_EQ(stats.friendRequestAnswers, (std::vector<std::string>{"accept 9102 ", "decline 9101 req-9101"}));
    EXPECT_EQ(stats.friendRequestsSent, (std::vector<std::string>{"9201 HALVERN_ACCOUNT"}));
    EXPECT_EQ(stats.friendSyncs, (std::vector<std::string>{"zinnet 1"}));

    // The accepted player is now a friend who can be asked for hearts;
    // a heart-request list holds the messenger friends only.
    std::vector<proto::SnsFriendData> zinnet;
    friends.LoadFriendsList(SnsType::ZINNET, [&](ErrorCode c, const std::vector<proto::SnsFriendData>& rows) {
        zinnet = rows;
        heard.push_back("list " + std::to_string(c));
    });
    ASSERT_TRUE(wait(14)) << All();
    ASSERT_EQ(zinnet.size(), 1u);
    EXPECT_EQ(zinnet[0].nickname(), "Sora");
    friends.GiveMeHeart(zinnet[0], code("ask heart"));
    friends.GiveMeHeart(zinnet[0], code("ask heart again"));
    ASSERT_TRUE(wait(16)) << All();
    EXPECT_EQ(heard[14], "ask heart 0");
    EXPECT_EQ(heard[15], "ask heart again 6051");
}

}  // namespace
}  // namespace tavor
