/*
 * Checks the path from FriendsManager through FriendRequests to a fake server, and back from the
 * reply to the caller's callback. A request is recorded when it is made and stays open until the
 * test answers it, while the social networks are replaced by callbacks that answer at once or note
 * what they were given. The tests look at the fields sent, at the error code and content pointer
 * that come back, and at the count of friends synced. The last test reaches the manager through
 * the services of GlobalFriend.
 */
#include "social/friends/FriendsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeGameServer.h"

namespace tavor::social {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

// The members are in construction order: the server comes before the requests that use it, and the
// texts and requests come before the manager.
class FriendsManagerTest : public ::testing::Test {
protected:
    FriendRequests::Services RequestServices() {
        FriendRequests::Services s;
        // Answers inside the call with whatever socialFriends holds then, so a test sets that
        // field before it starts a sync.
        s.fetchSocialFriends = [this](SnsType, std::function<void(const FriendRequests::SocialFriends&)> done) {
            ++fetches;
            done(socialFriends);
        };
        s.socialUserId = [this](SnsType) { return myId; };
        return s;
    }
    FriendsManager::Services FrontServices() {
        // Runs while the manager is being constructed and writes to texts, which must therefore be
        // declared before it.
        texts.table["Base_Common.Facebook_HeartRequestMsg"] = "text of Facebook_HeartRequestMsg";
        FriendsManager::Services s{.texts = texts};
        // The login flags are read through callbacks when they are needed, so setting a flag in a
        // test body is early enough.
        s.social.isZinnetLoggedIn = [this] { return zinnetLoggedIn; };
        s.social.isFacebookLoggedIn = [this] { return facebookLoggedIn; };
        s.zinnetHeartRequest = [this](const std::string& id) { socialSent.push_back("zinnet request " + id); };
        s.zinnetPresent = [this](const std::string& id) { socialSent.push_back("zinnet present " + id); };
        s.facebookRequest = [this](const std::string& id, const std::string& text) {
            socialSent.push_back("facebook " + id + " " + text);
        };
        return s;
    }
    // Finds the newest request of the given type by searching from the end, so earlier requests of
    // the same type do not get in the way. If there is none, the test is marked as failed but goes
    // on with a default message, and further checks on its fields may fail as well.
    template <class Req>
    Req Last() const {
        const auto sent = server.Requests();
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (auto req = it->As<Req>()) return *req;
        }
        ADD_FAILURE() << "no " << Req::descriptor()->name() << " sent";
        return {};
    }

    test::FakeGameServer server;
    FriendRequests::SocialFriends socialFriends;
    std::string myId;
    bool zinnetLoggedIn = false;
    bool facebookLoggedIn = false;
    int fetches = 0;
    std::vector<std::string> socialSent;
    RecordingTexts texts;
    FriendRequests requests{server, RequestServices()};
    FriendsManager friends{requests, FrontServices()};
};

TEST_F(FriendsManagerTest, EachRequestCarriesItsFieldsAndOnlyTheWorldMapPlacesDoNotBlock) {
    zinnetLoggedIn = true;
    // Nothing is answered in this test, so the callbacks only have to be there; the subject is
    // what gets sent.
    const auto ignore = [](const Error&) {};
    friends.LoadFriendsList(SnsType::ZINNET, 0, 500, [](const Error&, const auto*) {});
    friends.SendFriendRequest(FriendRequestType::HALVERN_ACCOUNT, 42, ignore);
    friends.GiveMeHeart(77, FriendshipType::GAME, "", ignore);
    friends.LoadFriendsStageList(3, [](const Error&, const auto*) {});
    friends.AcceptFriendRequest(5, "req-5", ignore);
    friends.DeclineFriendRequest(6, "req-6", ignore);
    friends.Unfriend(8, ignore);
    friends.SendHeart(9, ignore);
    friends.LoadHalvernFriendCandidate([](const Error&, const auto*) {});
    friends.LoadPendingFriendRequest([](const Error&, const auto*) {});
    friends.FriendInvitationUrl([](const Error&, const std::string*) {});
    friends.InviteTokenFriendRequest("tok", nullptr);

    const auto list = Last<proto::FriendsListReq>();
    // The manager turns enum values into the server's texts, and the form differs by field:
    // networks and friendships are lower case, while the channel code of a friend request is upper
    // case.
    EXPECT_EQ(list.snstype(), "zinnet");
    EXPECT_EQ(list.page(), 0);
    EXPECT_EQ(list.size(), 500);
    const auto request = Last<proto::SendFriendRequestReq>();
    EXPECT_EQ(request.channelcode(), "HALVERN_ACCOUNT");
    EXPECT_EQ(request.targetuserno(), 42);
    const auto ask = Last<proto::GiveMeHeartReq>();
    EXPECT_EQ(ask.targetuserno(), 77);
    EXPECT_EQ(ask.friendshiptype(), "game");
    EXPECT_EQ(ask.snsuserid(), "");
    const auto places = Last<proto::FriendsStageReq>();
    // The two flags follow the login state of each network, and in this test only Zinnet is logged
    // in.
    EXPECT_TRUE(places.includezinnetfriends());
    EXPECT_FALSE(places.includefbfriends());
    EXPECT_EQ(places.world(), 3);
    EXPECT_EQ(Last<proto::AcceptFriendRequestReq>().requestid(), "req-5");
    EXPECT_EQ(Last<proto::DeclineFriendRequestReq>().targetuserno(), 6);
    EXPECT_EQ(Last<proto::FriendInfoByInviteTokenReq>().token(), "tok");

    std::vector<std::string> nonBlocking;
    for (const auto& sent : server.Requests()) {
        // Keeps the part after the last dot of the type name, so "pkg.FriendsStageReq" becomes
        // "FriendsStageReq". For a name without a dot, rfind gives npos, and adding 1 wraps to 0,
        // which keeps the whole name.
        if (!sent.blocking) nonBlocking.push_back(sent.type.substr(sent.type.rfind('.') + 1));
    }
    // Twelve calls were made above, so each sent exactly one request.
    EXPECT_EQ(server.Requests().size(), 12u);
    EXPECT_THAT(nonBlocking, ElementsAre("FriendsStageReq"));
}

TEST_F(FriendsManagerTest, NoReplyOrAnErrorGivesItsCodeAndNoContent) {
    struct Case {
        const char* name;
        Reply reply;
        ErrorCode code;
    };
    // The refused replies carry content next to their error on purpose: a manager that passed it
    // on would show up in the answers below.
    proto::FriendsStageRes refusedPlaces;
    refusedPlaces.set_error(proto::NETWORK_ERROR);
    refusedPlaces.add_friendsstagelist()->set_userno(1);
    proto::FriendInviteUrlRes refusedUrl;
    refusedUrl.set_error(proto::NETWORK_ERROR);
    refusedUrl.set_inviteurl("https://invite/x");
    // A reply that cannot be read as its message is treated like no reply: the same code and no
    // content.
    const std::vector<Case> cases = {
        {"no reply", Reply::None(), proto::INVALID_RESPONSE},
        {"cut short", Reply::Raw({0x0A, 0x09}), proto::INVALID_RESPONSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callbacks refer to this local list, so all open requests are answered before the
        // iteration ends.
        std::vector<std::string> answers;
        // Taking the content as a plain pointer lets one helper serve every kind of result. It
        // adds " content" for a pointer that is not null, so the bare strings expected below also
        // prove that no content was given.
        const auto note = [&](const char* what, const Error& e, const void* content) {
            answers.push_back(std::string(what) + " " + std::to_string(e.Type()) + (content ? " content" : ""));
        };
        friends.LoadFriendsList(SnsType::FACEBOOK, 0, 500, [&](const Error& e, const auto* l) { note("list", e, l); });
        friends.LoadFriendsStageList(1, [&](const Error& e, const auto* l) { note("places", e, l); });
        friends.FriendInvitationUrl([&](const Error& e, const std::string* u) { note("url", e, u); });
        friends.LoadHalvernFriendCandidate([&](const Error& e, const auto* l) { note("candidates", e, l); });
        friends.SendHeart(3, [&](const Error& e) { note("heart", e, nullptr); });
        friends.InviteTokenFriendRequest("t", [&](const Error& e, const auto* r) { note("token", e, r); });
        while (server.PendingRequests() > 0) ASSERT_TRUE(server.AnswerNextWith(c.reply));
        const std::string code = std::to_string(c.code);
        // The server is answered oldest request first, so the list follows the order of the calls
        // above.
        EXPECT_THAT(answers, ElementsAre("list " + code, "places " + code, "url " + code, "candidates " + code,
                                         "heart " + code, "token " + code));
    }

    std::vector<std::string> answers;
    friends.LoadFriendsStageList(1, [&](const Error& e, const auto* l) {
        answers.push_back("places " + std::to_string(e.Type()) + (l ? " list" : ""));
    });
    friends.FriendInvitationUrl([&](const Error& e, const std::string* u) {
        answers.push_back("url " + std::to_string(e.Type()) + (u ? " " + *u : ""));
    });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refusedPlaces)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refusedUrl)));
    // 9 is the NETWORK_ERROR set in both replies; the callers get the server's own code here, not
    // INVALID_RESPONSE.
    EXPECT_THAT(answers, ElementsAre("places 9", "url 9")) << "an error carries no content";
}

TEST_F(FriendsManagerTest, ContentComesOnSuccessAndAnEmptyWorldMapListIsNoList) {
    proto::FriendsListRes listed;
    listed.add_friendslist()->set_userno(11);
    listed.add_friendslist()->set_userno(12);
    proto::FriendsStageRes places;
    places.add_friendsstagelist()->set_userno(21);
    proto::FriendInviteUrlRes url;
    url.set_inviteurl("https://invite/me");
    std::vector<std::string> answers;
    friends.LoadFriendsList(SnsType::ZINNET, 0, 500, [&](const Error& e, const std::vector<SnsFriendInfo>* l) {
        // Guards the two reads below. A failed assertion leaves only this callback, and the
        // missing entry then makes the final comparison fail too.
        ASSERT_NE(l, nullptr);
        answers.push_back("list " + std::to_string(e.Type()) + " " + std::to_string(l->front().userNo) + " " +
                          std::to_string(l->back().userNo));
    });
    // Used for two calls, one answered with a friend and one with an empty reply. The empty one
    // succeeds with code 0 but passes a null pointer, so a caller has to test the pointer as well
    // as the error.
    const auto placesAnswer = [&](const Error& e, const std::vector<FriendStageInfo>* l) {
        answers.push_back("places " + std::to_string(e.Type()) + (l ? " " + std::to_string(l->size()) : " none"));
    };
    friends.LoadFriendsStageList(1, placesAnswer);
    friends.LoadFriendsStageList(1, placesAnswer);
    friends.FriendInvitationUrl([&](const Error& e, const std::string* u) {
        answers.push_back("url " + std::to_string(e.Type()) + " " + (u ? *u : "none"));
    });
    // The replies have to be given in the order of the calls, as each one answers the next open
    // request.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(listed)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(places)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::FriendsStageRes())));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(url)));
    EXPECT_THAT(answers, ElementsAre("list 0 11 12", "places 0 1", "places 0 none", "url 0 https://invite/me"));
}

TEST_F(FriendsManagerTest, SyncAnswersTheAdaptersFailureWithNothingSentAndCountsTheIdsSent) {
    struct Failure {
        SnsType type;
        std::int32_t code;
    };
    const std::vector<Failure> failures = {
        {SnsType::ZINNET, 9101}, {SnsType::FACEBOOK, 9201}, {SnsType::ZINNET, 8}, {SnsType::FACEBOOK, 9999}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.code);
        // The ids are filled in even though the fetch failed, so the expected count of 0 shows
        // that they are ignored. The code is passed on unchanged, whatever its value.
        socialFriends = {.code = f.code, .myUserId = "me", .friendUserIds = {"a", "b"}};
        std::vector<std::string> answers;
        friends.SyncSnsFriends(f.type, [&](const Error& e, std::int32_t count) {
            answers.push_back(std::to_string(e.Type()) + " " + std::to_string(count));
        });
        // No server reply is needed before this check, since the failure is answered within the
        // SyncSnsFriends call.
        EXPECT_THAT(answers, ElementsAre(std::to_string(f.code) + " 0"));
        EXPECT_TRUE(server.Requests().empty());
    }
    // An absent result drops the failure.
    friends.SyncSnsFriends(SnsType::ZINNET, nullptr);
    EXPECT_TRUE(server.Requests().empty());

    std::vector<std::string> answers;
    const auto record = [&](const Error& e, std::int32_t count) {
        answers.push_back(std::to_string(e.Type()) + " " + std::to_string(count));
    };
    // Having no friends is not a failure: the request still goes out, with the player's own id and
    // an empty list.
    socialFriends = {.code = 0, .myUserId = "me-z", .friendUserIds = {}};
    friends.SyncSnsFriends(SnsType::ZINNET, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::SyncSnsFriendsRes())));
    const auto empty = Last<proto::SyncSnsFriendsReq>();
    EXPECT_EQ(empty.snstype(), "zinnet");
    EXPECT_EQ(empty.snsuserid(), "me-z");
    EXPECT_EQ(empty.frienduseridlist_size(), 0);

    socialFriends = {.code = 0, .myUserId = "me-f", .friendUserIds = {"f3", "f1", "f2"}};
    friends.SyncSnsFriends(SnsType::FACEBOOK, record);
    proto::SyncSnsFriendsRes refused;
    refused.set_error(proto::NETWORK_ERROR);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    // The ids are sent in the order the adapter gave them, without sorting.
    EXPECT_THAT(Last<proto::SyncSnsFriendsReq>().frienduseridlist(), ElementsAre("f3", "f1", "f2"));
    friends.SyncSnsFriends(SnsType::FACEBOOK, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // Each entry is the code and then the count. The refusal gives "9 3" and the missing reply "3
    // 3", so a count above 0 does not mean that the sync succeeded; the error has to be checked
    // first.
    EXPECT_THAT(answers, ElementsAre("0 0", "9 3", "3 3")) << "the count is the ids sent, whatever the answer";

    // Logged out: the delete still goes, naming no own id.
    myId.clear();
    friends.DeleteSnsFriends(SnsType::FACEBOOK, nullptr);
    const auto forget = Last<proto::DeleteSnsFriendsReq>();
    EXPECT_EQ(forget.snstype(), "facebook");
    EXPECT_EQ(forget.snsuserid(), "");
    EXPECT_TRUE(server.AnswerNextWith(Reply::Of(proto::DeleteSnsFriendsRes()))) << "an absent result is fine";
}

TEST_F(FriendsManagerTest, HeartMessagesGoThroughTheSocialNetworkOfTheirType) {
    friends.GiveMeHeartWithSNS(SnsType::ZINNET, 5, "z-5");
    friends.GiveMeHeartWithSNS(SnsType::FACEBOOK, 6, "f-6");
    friends.SendHeartWithSNS(SnsType::ZINNET, "z-7");
    friends.SendHeartWithSNS(SnsType::FACEBOOK, "f-8");
    // Four calls leave three entries: SendHeartWithSNS for Facebook sends no message. The Facebook
    // request takes its wording from the text table, and the user numbers 5 and 6 do not appear in
    // what is sent.
    EXPECT_THAT(socialSent, ElementsAre("zinnet request z-5", "facebook f-6 text of Facebook_HeartRequestMsg",
                                        "zinnet present z-7"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FriendsManagerTest, TheFriendStoresServicesGoThroughTheManagerAndFailWithoutIt) {
    GlobalFriend::Services services;
    FriendsManager* current = &friends;
    // The services get a function that returns the manager, not the manager itself, and ask it on
    // each call. That is why setting current to null later on affects services that were set up
    // while it was valid.
    SetFriendServices(services, [&] { return current; });
    std::vector<std::string> answers;
    services.inviteTokenFriendRequest("inv-1", [&](const proto::FriendInfoByInviteTokenRes& res) {
        answers.push_back("token " + std::to_string(res.error()) + " " + res.nickname());
    });
    proto::FriendInfoByInviteTokenRes owner;
    owner.set_userno(9001);
    owner.set_nickname("Mika");
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(owner)));
    // This callback receives a message and no separate error, so for a missing reply it gets a
    // message that holds only the error code. The nickname is then empty, which leaves the
    // trailing space in "token 3 ".
    services.inviteTokenFriendRequest("inv-2", [&](const proto::FriendInfoByInviteTokenRes& res) {
        answers.push_back("token " + std::to_string(res.error()) + " " + res.nickname());
    });
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    socialFriends = {.code = 0, .myUserId = "me", .friendUserIds = {"a"}};
    services.syncSnsFriends(SnsType::ZINNET, [&](ErrorCode code, std::int32_t n) {
        answers.push_back("sync " + std::to_string(code) + " " + std::to_string(n));
    });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::SyncSnsFriendsRes())));

    // From here on there is no manager. The services must still answer, or their callers would
    // wait for nothing: each reports code 3 at once, and the sync adds a count of 0.
    current = nullptr;
    services.syncSnsFriends(SnsType::ZINNET, [&](ErrorCode code, std::int32_t n) {
        answers.push_back("sync " + std::to_string(code) + " " + std::to_string(n));
    });
    services.deleteSnsFriends(SnsType::ZINNET, [&](ErrorCode code) { answers.push_back("delete " + std::to_string(code)); });
    services.inviteTokenFriendRequest("inv-3", [&](const proto::FriendInfoByInviteTokenRes& res) {
        answers.push_back("token " + std::to_string(res.error()));
    });
    EXPECT_THAT(answers, ElementsAre("token 0 Mika", "token 3 ", "sync 0 1", "sync 3 0", "delete 3", "token 3"));
    // The two invite tokens and the first sync; the calls made without a manager add nothing.
    EXPECT_EQ(server.Requests().size(), 3u);
}

}  // namespace
}  // namespace tavor::social
