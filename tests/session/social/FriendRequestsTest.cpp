/*
 * Checks the friend list's exchanges with the game server: which request goes out, how its reply
 * or a missing reply becomes a code for the caller, and when the local friend store may change.
 * The fixture's social fetch answers at once from a value the test sets beforehand, while the fake
 * server holds requests until the test answers them. The sync that waits for a login also runs on
 * the engine's task runner, so the engine is reset around each test.
 */
#include "session/social/FriendRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

class FriendRequestsTest : public ::testing::Test {
protected:
    // The engine is one shared instance, so tasks left by another test would otherwise run on into
    // this one. The reset in TearDown protects the next test in the same way.
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }

    FriendRequests::Services Services() {
        FriendRequests::Services s;
        // Calls back before it returns, with whatever social holds at that moment. A test must
        // therefore set social before it starts a sync.
        s.fetchSocialFriends = [this](SnsType type, std::function<void(const FriendRequests::SocialFriends&)> done) {
            fetched.push_back(std::string(SnsTypeText(type)));
            done(social);
        };
        s.socialUserId = [this](SnsType) { return myId; };
        // Looked up at each call, and null until a test creates a store.
        s.friendStore = [this] { return store.get(); };
        return s;
    }
    template <class Req>
    std::vector<Req> SentOf() const {
        std::vector<Req> out;
        for (const auto& sent : server.Requests()) {
            // The type name is compared as well, because protobuf bytes do not say which message
            // they hold and another request's bytes could parse as Req.
            if (auto req = sent.As<Req>(); req && sent.type == Req::descriptor()->full_name()) out.push_back(*req);
        }
        return out;
    }

    test::FakeGameServer server;
    FriendRequests::SocialFriends social;
    std::string myId;
    std::vector<std::string> fetched;
    std::unique_ptr<GlobalFriend> store;
    // Comes last so that the server it is given already exists, and so that it is destroyed before
    // the members its services reach through this.
    FriendRequests friends{server, Services()};
};

TEST_F(FriendRequestsTest, EachExchangeNamesItsReplyTypeAndBlocksButTheWorldMapPlaces) {
    const auto code = [](ErrorCode) {};
    proto::FriendRequestData row;
    proto::SnsFriendData snsRow;
    // The calls below stand in the same order as the expected reply names, so a new exchange needs
    // its entry at the matching place in that list.
    friends.DeleteSnsFriends(SnsType::FACEBOOK, code);
    friends.LoadFriendsList(SnsType::ZINNET, [](ErrorCode, const auto&) {});
    friends.LoadFriendsStageList(false, false, 1, [](auto) {});
    friends.LoadHalvernFriendCandidate([](const CandidateList&) {});
    friends.LoadPendingFriendRequest([](ErrorCode, const auto&) {});
    friends.SendFriendRequest(FriendRequestType::IN_APP_CODE, 42, code);
    friends.AcceptFriendRequest(row, code);
    friends.DeclineFriendRequest(row, code);
    friends.Unfriend(7, code);
    friends.SendHeart(7, code);
    friends.GiveMeHeart(snsRow, code);
    friends.FriendInvitationUrl([](ErrorCode, const std::string&) {});
    friends.InviteTokenFriendRequest("t", [](const auto&) {});
    std::vector<std::string> replies;
    std::vector<std::string> nonBlocking;
    for (const auto& sent : server.Requests()) {
        // Cuts the package off the full name. For a name without a dot, rfind gives npos, npos + 1
        // wraps to 0 and the whole name is kept.
        replies.push_back(sent.responseType.substr(sent.responseType.rfind('.') + 1));
        if (!sent.blocking) nonBlocking.push_back(sent.type.substr(sent.type.rfind('.') + 1));
    }
    EXPECT_THAT(replies, ElementsAre("DeleteSnsFriendsRes", "FriendsListRes", "FriendsStageRes",
                                     "HalvernFriendCandidateListRes", "PendingFriendRequestRes", "SendFriendRequestRes",
                                     "AcceptFriendRequestRes", "DeclineFriendRequestRes", "UnfriendRes",
                                     "SendHeartRes", "GiveMeHeartRes", "FriendInviteUrlRes",
                                     "FriendInfoByInviteTokenRes"));
    // Only the world map's request may leave the player free to go on; the other twelve block.
    EXPECT_THAT(nonBlocking, ElementsAre("FriendsStageReq"));
    // The channel travels as the enum's name in text, not as its number.
    EXPECT_EQ(SentOf<proto::SendFriendRequestReq>()[0].channelcode(), "IN_APP_CODE");
    EXPECT_EQ(SentOf<proto::FriendsListReq>()[0].size(), 500);
}

TEST_F(FriendRequestsTest, AnUnsentRequestAnswersCodeThreeAndAFailureCarriesNoList) {
    std::vector<std::string> answers;
    friends.LoadPendingFriendRequest([&](ErrorCode code, const std::vector<proto::FriendRequestData>& rows) {
        answers.push_back("pending " + std::to_string(code) + " " + std::to_string(rows.size()));
    });
    friends.LoadFriendsList(SnsType::ZINNET, [&](ErrorCode code, const std::vector<proto::SnsFriendData>& rows) {
        answers.push_back("list " + std::to_string(code) + " " + std::to_string(rows.size()));
    });
    friends.FriendInvitationUrl([&](ErrorCode code, const std::string& url) {
        answers.push_back("url " + std::to_string(code) + " [" + url + "]");
    });
    friends.InviteTokenFriendRequest("t", [&](const proto::FriendInfoByInviteTokenRes& res) {
        answers.push_back("token " + std::to_string(res.error()) + " " + std::to_string(res.userno()));
    });
    // Replies go to the requests in the order they were sent: pending, list, url, token.
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    proto::FriendsListRes refused;
    refused.set_error(proto::NETWORK_ERROR);
    // The refused reply carries a row on purpose. The expected "list 9 0" shows that the code is
    // passed on and the row dropped.
    refused.add_friendslist()->set_userno(1);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    proto::FriendInfoByInviteTokenRes expired;
    expired.set_error(proto::GF_INVITE_TOKEN_EXPIRED_OR_INVALID);
    // A user number beside an error must not reach the caller either: 9 goes in and "token 6004 0"
    // comes out.
    expired.set_userno(9);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(expired)));
    EXPECT_THAT(answers, ElementsAre("pending 3 0", "list 9 0", "url 3 []", "token 6004 0"));
}

TEST_F(FriendRequestsTest, SyncSendsTheFetchedIdsOrTheSdksCodeWithNothingSent) {
    std::vector<std::string> answers;
    const auto record = [&](ErrorCode code, std::int32_t count) {
        answers.push_back(std::to_string(code) + " " + std::to_string(count));
    };
    server.SetHandler([](const auto&) { return Reply::Of(proto::SyncSnsFriendsRes()); });
    // The fetch fails although it names a friend. Its code 9101 goes straight to the caller with a
    // count of 0, and the id "x" is never sent.
    social = {.code = 9101, .myUserId = {}, .friendUserIds = {"x"}};
    friends.SyncSnsFriends(SnsType::ZINNET, record);
    EXPECT_TRUE(server.Requests().empty());

    social = {.code = 0, .myUserId = "me-1", .friendUserIds = {"f2", "f1"}};
    friends.SyncSnsFriends(SnsType::FACEBOOK, record);
    // An empty friend list is still a valid sync: the request goes out without ids and is answered
    // "0 0".
    social.friendUserIds.clear();
    friends.SyncSnsFriends(SnsType::ZINNET, record);
    server.AnswerAll();
    const auto sent = SentOf<proto::SyncSnsFriendsReq>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].snstype(), "facebook");
    EXPECT_EQ(sent[0].snsuserid(), "me-1");
    EXPECT_THAT(sent[0].frienduseridlist(), ElementsAre("f2", "f1"));
    EXPECT_EQ(sent[1].frienduseridlist_size(), 0);
    // The server's replies are empty, so the counts 2 and 0 come from the ids fetched. The failed
    // fetch answers first because it waits for no reply.
    EXPECT_THAT(answers, ElementsAre("9101 0", "0 2", "0 0"));
    EXPECT_THAT(fetched, ElementsAre("zinnet", "facebook", "zinnet"));

    // A delete while logged out names no own id.
    friends.DeleteSnsFriends(SnsType::ZINNET, [](ErrorCode) {});
    EXPECT_EQ(SentOf<proto::DeleteSnsFriendsReq>().back().snsuserid(), "");
}

TEST_F(FriendRequestsTest, TheLinkButtonsSyncWaitsForTheLoginSixteenSecondsAtMost) {
    auto& engine = engine::Engine::Instance();
    int checks = 0;
    int loggedInAt = -1;  // never
    std::vector<ErrorCode> answers;
    engine::TaskHandle task;
    const auto start = [&] {
        // Each start counts afresh. The login check succeeds when the count reaches loggedInAt,
        // and as the count starts at 1, the value -1 is never met.
        checks = 0;
        task = engine.tasks().Start(friends.SyncWhenLoggedIn(
                                 SnsType::ZINNET, [&] { return ++checks == loggedInAt; },
                                 [&](ErrorCode code, std::int32_t) { answers.push_back(code); }),
                             this);
    };
    start();
    // The first check happens inside Start, before the engine has run a single frame, so a player
    // who is already logged in does not wait.
    EXPECT_EQ(checks, 1) << "checked at once";
    ASSERT_TRUE(engine.RunUntil([&] { return !engine.tasks().IsRunning(task); }, 400, 0.1));
    // One check at the start and one after each wait: sixteen waits make seventeen checks.
    EXPECT_EQ(checks, 1 + FriendRequests::kSyncLoginWaits);
    // Running out of waits ends the task silently, with no fetch and no error code for the caller.
    EXPECT_TRUE(fetched.empty());
    EXPECT_TRUE(answers.empty());

    // Logged in at the sixteenth wait's check: the last chance.
    server.SetHandler([](const auto&) { return Reply::Of(proto::SyncSnsFriendsRes()); });
    // Success on check seventeen must still sync. A loop that gave up before checking after its
    // last wait would fail here.
    loggedInAt = 1 + FriendRequests::kSyncLoginWaits;
    start();
    ASSERT_TRUE(engine.RunUntil([&] { return !engine.tasks().IsRunning(task); }, 400, 0.1));
    server.AnswerAll();
    EXPECT_THAT(fetched, ElementsAre("zinnet"));
    EXPECT_THAT(answers, ElementsAre(proto::NONE));
}

TEST_F(FriendRequestsTest, UnfriendAndAHeartSentChangeTheStoreOnlyOnSuccess) {
    store = std::make_unique<GlobalFriend>(GlobalFriend::Services{});
    // Friends 7 and 8 stand in both lists, so the test can tell a removal of one friend from a
    // cleared list, and a removal from one list from a removal from both.
    for (std::int64_t userNo : {7, 8}) {
        proto::SingleFriendRankData row;
        row.set_userno(userNo);
        store->SingleRankingList.push_back(row);
        proto::FriendData notable;
        notable.set_userno(userNo);
        store->NotableFriendList.push_back(notable);
    }
    proto::UnfriendRes refused;
    refused.set_error(proto::GF_THE_CONDITION_IS_NOT_MET);
    std::vector<ErrorCode> answers;
    const auto record = [&](ErrorCode code) { answers.push_back(code); };
    friends.Unfriend(7, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    // The refusal leaves both rows in place; the row goes only when the second attempt is
    // accepted.
    EXPECT_EQ(store->GetSingleFriendLeaderboardCount(), 2);
    friends.Unfriend(7, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::UnfriendRes())));
    ASSERT_EQ(store->GetSingleFriendLeaderboardCount(), 1);
    // The remaining row must be 8, as a count of 1 alone would also fit if the wrong friend had
    // been removed.
    EXPECT_EQ(store->SingleRankingList[0].userno(), 8);
    EXPECT_EQ(store->NotableFriendList.size(), 1u);

    friends.SendHeart(8, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // No reply came, so the heart may not have been sent and its cooldown must not start.
    EXPECT_FALSE(store->SingleRankingList[0].iscooldownsendingheart());
    friends.SendHeart(8, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::SendHeartRes())));
    // The reply itself is empty, so the cooldown is set on the local row by the client once the
    // send succeeds.
    EXPECT_TRUE(store->SingleRankingList[0].iscooldownsendingheart());
    EXPECT_THAT(answers, ElementsAre(proto::GF_THE_CONDITION_IS_NOT_MET, proto::NONE, proto::INVALID_RESPONSE,
                                     proto::NONE));
}

}  // namespace
}  // namespace tavor
