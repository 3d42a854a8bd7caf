/*
 * Checks the client side of friend battles: fetching the friend list, inviting a friend,
 * withdrawing the invitation and answering somebody else's. The list is a request with a reply,
 * while the battle messages go one way and are read back from the server's log. An invitation
 * changes the shared battle state and the player's location, and a withdrawal depends on the
 * invitation before it. The rest checks, as a table of cases, the choice between a network picture
 * and the friend's token.
 */
#include "session/user/FriendBattleRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

// The state decides whether a friend can be invited: the tests see 1 accepted and 2 turned down.
proto::ConnectedFriendData Friend(std::int64_t userNo, std::int32_t state) {
    proto::ConnectedFriendData data;
    data.set_userno(userNo);
    data.set_state(state);
    return data;
}

class FriendBattleRequestsTest : public ::testing::Test {
protected:
    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        // A fixed time, so this service does not depend on how long a test runs.
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    std::vector<std::int64_t> Listed() const {
        std::vector<std::int64_t> out;
        for (const auto& f : requests.Friends()) out.push_back(f.userno());
        return out;
    }

    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-friend-battle-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    // requests changes this very object, so the tests read the outcome of Invite and Cancel here.
    engine::ReactiveProperty<FRIEND_BATTLE_STATE> state{FRIEND_BATTLE_STATE::None};
    // The first value is the zinnet link, the second Facebook. requests reads them through a
    // function, so a test can switch links after construction.
    SocialLinks links{false, true};
    int lists = 0;
    FriendBattleRequests requests{server, myInfo, state, [this] { return links; }};
};

TEST_F(FriendBattleRequestsTest, TheListAsksForBothNetworksAndKeepsTheLastGoodOne) {
    requests.RequestFriendList([this](const FriendBattleRequests::FriendList&) { ++lists; });
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].blocking);
    EXPECT_EQ(server.Requests()[0].body, (std::vector<std::uint8_t>{0x08, 0x01, 0x10, 0x01}));
    proto::ConnectedFriendListRes res;
    *res.add_connectedfriendlist() = Friend(7, 1);
    *res.add_connectedfriendlist() = Friend(8, 2);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(Listed(), ElementsAre(7, 8));

    // Missing, or with an error: nothing changes.
    requests.RequestFriendList([this](const FriendBattleRequests::FriendList&) { ++lists; });
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    requests.RequestFriendList([this](const FriendBattleRequests::FriendList&) { ++lists; });
    res.set_error(proto::UNKNOWN);
    // With its list emptied, an error reply that was stored anyway would wipe out 7 and 8 and show
    // up below.
    res.clear_connectedfriendlist();
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(Listed(), ElementsAre(7, 8));
    // Three requests but one callback: it runs for the good reply, and the caller gets no word of
    // the missing or failed ones.
    EXPECT_EQ(lists, 1);
}

TEST_F(FriendBattleRequestsTest, OnlyAFriendInStateOneIsInvitedAndTheWithdrawalNamesThem) {
    EXPECT_FALSE(requests.Invite(Friend(8, 2)));
    EXPECT_FALSE(requests.Cancel());
    EXPECT_THAT(server.OneWay(), IsEmpty());

    ASSERT_TRUE(requests.Invite(Friend(7, 1)));
    EXPECT_EQ(state.Value(), FRIEND_BATTLE_STATE::MatchingWait);
    EXPECT_EQ(myInfo.Location().Value(), proto::MULTI_GAME_MATCHING);
    // Friend 9 is in state 1 and could be invited otherwise, so the waiting invitation is what
    // stops this call.
    EXPECT_FALSE(requests.Invite(Friend(9, 1))) << "a second invitation while one waits";
    const auto sent = server.OneWay().at(0).As<proto::FriendBattleSendSigC>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->frienduserno(), 7);
    EXPECT_FALSE(sent->islinkedzinnet());
    EXPECT_TRUE(sent->islinkedfacebook());

    ASSERT_TRUE(requests.Cancel());
    EXPECT_EQ(state.Value(), FRIEND_BATTLE_STATE::None);
    // Cancel takes no argument, so the friend comes from the remembered invitation. Finding the
    // withdrawal at index 1, right behind the invitation, also shows that the refused Invite for 9
    // sent nothing.
    const auto cancel = server.OneWay().at(1).As<proto::FriendBattleCancelSigC>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->frienduserno(), 7);
    // Idle again: the list is asked for again.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].As<proto::ConnectedFriendListReq>());
}

TEST_F(FriendBattleRequestsTest, AnAnswerCarriesTheResultTheInviterAndTheLinks) {
    // Changed after requests was built: the messages have to show the links at the time of
    // sending.
    links = {true, false};
    requests.Answer(42, true);
    requests.Answer(43, false);
    const auto accept = server.OneWay().at(0).As<proto::ReceiveFriendBattleSigC>();
    const auto refuse = server.OneWay().at(1).As<proto::ReceiveFriendBattleSigC>();
    ASSERT_TRUE(accept && refuse);
    // 0 means accepted and 1 refused, the reverse of the bool passed in.
    EXPECT_EQ(accept->resultcode(), 0);
    EXPECT_EQ(accept->frienduserno(), 42);
    EXPECT_TRUE(accept->islinkedzinnet());
    EXPECT_FALSE(accept->islinkedfacebook());
    EXPECT_EQ(refuse->resultcode(), 1);
}

// One row per test. An empty cached value means the cache has no picture, and then the token 7 is
// shown.
struct PictureCase {
    const char* name;
    const char* friendshipType;
    SocialLinks links;
    const char* cached;  // the cache's answer
    const char* shown;
    // gtest calls PrintTo to show the row by name in its messages instead of dumping the struct's
    // bytes.
    friend void PrintTo(const PictureCase& row, std::ostream* os) { *os << row.name; }
};

class FriendPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FriendPictureTest, TheNetworkPictureOnlyThroughALinkedNetworkElseTheToken) {
    const PictureCase& c = GetParam();
    // The lookup ignores the network and answers for sns-1 whatever the kind, so it cannot hide a
    // missing check: NotLinked and Game have a picture available and must still give 7.
    FriendPictureSources sources{c.links, [&](FriendshipType, const std::string& id) {
                                     return id == "sns-1" ? std::string(c.cached) : std::string();
                                 }};
    EXPECT_EQ(FriendPicture(c.friendshipType, "sns-1", "7", sources), c.shown);
}

// The row names become part of the test names, so they must be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Friend, FriendPictureTest,
    ::testing::Values(PictureCase{"Facebook", "FACEBOOK", {false, true}, "https://p/1", "https://p/1"},
                      PictureCase{"LowerCase", "facebook", {false, true}, "https://p/1", "https://p/1"},
                      PictureCase{"NotLinked", "FACEBOOK", {true, false}, "https://p/1", "7"},
                      PictureCase{"Messenger", "ZINNET", {true, false}, "https://p/2", "https://p/2"},
                      PictureCase{"NotCached", "ZINNET", {true, true}, "", "7"},
                      PictureCase{"Game", "GAME", {true, true}, "https://p/3", "7"},
                      PictureCase{"Unknown", "", {true, true}, "https://p/3", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
