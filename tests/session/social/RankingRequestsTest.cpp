/*
 * Drives four leaderboard requests against a fake game server and checks what is sent, how each
 * kind of reply reaches the caller, and how the friend store builds a paged board from them. A
 * request goes from RankingRequests to the server; for the store, RankingManager sits in between.
 * Replies are given by hand in sending order, or by a handler, so a test decides when a callback
 * runs. The last test needs no server: it maps one leaderboard row to the link and picture to
 * show.
 */
#include "session/social/RankingRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social/ranking/RankingManager.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

// Page numbers its users from 1001, so user 7 is on none of its pages; the last test uses it for
// the player's own row.
constexpr std::int64_t kMe = 7;

// One page of a board of `total` friends ranked 1 to `total` (users 1000 + place).
proto::SingleFriendsLeaderboardRes Page(std::int32_t total, std::int32_t page, std::int32_t size) {
    proto::SingleFriendsLeaderboardRes res;
    res.set_myrank(2);
    res.set_totalcount(total);
    // Pages count from 0 and places from 1, and the map key is the place. With total 250 and size
    // 100, page 2 runs from 201 to min(250, 300) and so has 50 rows; page 3 would start at 301 and
    // stay empty.
    for (std::int32_t place = page * size + 1; place <= std::min(total, page * size + size); ++place) {
        (*res.mutable_friendsleaderboard())[place].set_userno(1000 + place);
    }
    res.add_notablefriendslist()->set_userno(55);
    return res;
}

class RankingRequestsTest : public ::testing::Test {
protected:
    // logins is read through the captured fixture when the function is called, so a test can
    // change it after ranking has been built.
    RankingRequests::Services Services() {
        RankingRequests::Services s;
        s.socialLogins = [this] { return logins; };
        s.myUserNo = [] { return kMe; };
        return s;
    }
    // The server's log keeps answered requests as well, so this gives the paging history in
    // sending order. As yields nothing for a request of another type, which leaves it out.
    std::vector<std::int32_t> SinglePagesAsked() const {
        std::vector<std::int32_t> pages;
        for (const auto& sent : server.Requests()) {
            if (auto req = sent.As<proto::SingleFriendsLeaderboardReq>()) pages.push_back(req->page());
        }
        return pages;
    }

    // Declared in building order: ranking takes server and front takes ranking. Members are
    // destroyed in reverse, so each one goes before what it was built from.
    test::FakeGameServer server;
    RankSocialLogins logins;
    RankingRequests ranking{server, Services()};
    social::RankingManager front{ranking, social::SocialFriendCache{}};
};

TEST_F(RankingRequestsTest, EachRequestGoesBlockingWithItsLoginsAndAnswersItsBoard) {
    logins = {.zinnet = true, .facebook = false};
    std::vector<std::string> answered;
    ranking.LoadSingleFriendsLeaderboard(1, [&](const SingleFriendsBoard& b) {
        answered.push_back("single " + std::to_string(b.entries.size()));
    });
    ranking.LoadMultiFriendsLeaderboard([&](const MultiFriendsBoard& b) {
        answered.push_back("multi " + std::to_string(b.error));
    });
    ranking.LoadGlobalLeaderboard([&](const MultiUserBoard& b) { answered.push_back("global " + std::to_string(b.error)); });
    ranking.LoadRegionLeaderboard([&](const MultiUserBoard& b) { answered.push_back("region " + std::to_string(b.error)); });

    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 4u);
    for (const auto& request : sent) EXPECT_TRUE(request.blocking) << request.type;
    // Comparing raw bytes pins the field numbers as well as the values; a renumbered field would
    // still pass a check that parses with the same schema.
    EXPECT_EQ(sent[0].body, (std::vector<std::uint8_t>{0x08, 0x01, 0x18, 0x01, 0x20, 0x64}));
    EXPECT_EQ(sent[0].responseType, proto::SingleFriendsLeaderboardRes::descriptor()->full_name());
    EXPECT_EQ(sent[1].body, (std::vector<std::uint8_t>{0x08, 0x01, 0x20, 0xF4, 0x03}));
    EXPECT_EQ(sent[2].responseType, proto::MultiGlobalLeaderboardRes::descriptor()->full_name());
    EXPECT_EQ(sent[3].responseType, proto::MultiRegionLeaderboardRes::descriptor()->full_name());

    // A refusal that still has a row: its own code has to reach the caller instead of the reply
    // being taken for a good board.
    proto::MultiGlobalLeaderboardRes refused;
    refused.set_error(proto::NETWORK_ERROR);
    (*refused.mutable_leaderboard())[1].set_userno(1);
    // First sent is first answered. Page 1 of 250 covers places 101 to 200, hence 100 entries. No
    // reply and an unreadable one both arrive as code 3, while the server's refusal keeps its own
    // code 9.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Page(250, 1, 100))));
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw({0x1A, 0x05})));  // cut short
    EXPECT_THAT(answered, ElementsAre("single 100", "multi 3", "global 9", "region 3"));
}

TEST_F(RankingRequestsTest, TheFriendStorePagesTheSingleBoardUntilItHoldsTheTotal) {
    GlobalFriend::Services services;
    social::SetFriendLeaderboards(services, [this] { return &front; });
    GlobalFriend store(std::move(services));
    // Answers from the page and size asked for, so a wrong page number would bring wrong rows
    // instead of a canned success.
    server.SetHandler([](const test::FakeGameServer::SentMessage& sent) {
        const auto req = sent.As<proto::SingleFriendsLeaderboardReq>();
        return req ? Reply::Of(Page(250, req->page(), req->size())) : Reply::None();
    });
    std::vector<ErrorCode> answers;
    const auto record = [&](const Error& e) { answers.push_back(e.Type()); };
    store.RequestSingleFriendsLeaderboard(record);
    server.AnswerAll();
    // The pages bring 100, 100 and 50 rows, so the flag is expected after two more requests. The
    // limit of 10 answers stops the loop should the flag stay unset while answers keep coming.
    while (!store.SingleLeaderboardRecivedAll && answers.size() < 10) {
        store.RequestNextSingleFriendsLeaderboard(record);
        server.AnswerAll();
    }
    EXPECT_THAT(SinglePagesAsked(), ElementsAre(0, 1, 2));
    ASSERT_EQ(store.GetSingleFriendLeaderboardCount(), 250);
    // Index 100 is the first row of the second page: place 101, user 1101. Storing the first page
    // twice would put user 1001 here.
    EXPECT_EQ(store.SingleRankingList[100].userno(), 1101);
    EXPECT_EQ(store.SingleRankingList.back().userno(), 1250);
    // Three pages brought the same notable friend, yet one entry is held.
    EXPECT_EQ(store.NotableFriendList.size(), 1u);

    // All held: the next page is not asked for.
    store.RequestNextSingleFriendsLeaderboard(record);
    server.AnswerAll();
    EXPECT_EQ(SinglePagesAsked().size(), 3u);
    // Four calls but three requests: the call made with the full board still answers its caller,
    // with NONE.
    EXPECT_THAT(answers, ElementsAre(proto::NONE, proto::NONE, proto::NONE, proto::NONE));
}

TEST_F(RankingRequestsTest, AFailedPageLeavesTheBoardIncompleteWithTheRowsKept) {
    GlobalFriend::Services services;
    social::SetFriendLeaderboards(services, [this] { return &front; });
    GlobalFriend store(std::move(services));
    std::vector<ErrorCode> answers;
    const auto record = [&](const Error& e) { answers.push_back(e.Type()); };
    store.RequestSingleFriendsLeaderboard(record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Page(250, 0, 100))));
    store.RequestNextSingleFriendsLeaderboard(record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));  // the page could not go out
    EXPECT_THAT(answers, ElementsAre(proto::NONE, proto::INVALID_RESPONSE));
    // The 100 rows of the first page survive the failed second one. The total below reads 0
    // although that first page reported 250, so after a failure it does not tell how many rows are
    // held.
    EXPECT_EQ(store.GetSingleFriendLeaderboardCount(), 100);
    EXPECT_FALSE(store.SingleLeaderboardRecivedAll);
    EXPECT_EQ(store.singleLeaderboardTotalCount, 0);

    // Without requests the store hears a failure at once.
    GlobalFriend::Services none;
    social::SetFriendLeaderboards(none, [] { return nullptr; });
    GlobalFriend alone(std::move(none));
    alone.RequestMultiFriendsLeaderboard(record);
    EXPECT_EQ(answers.back(), proto::INVALID_RESPONSE);
}

TEST_F(RankingRequestsTest, AnAnswerAfterTheRequestsAreGoneIsDropped) {
    int answers = 0;
    {
        RankingRequests shortLived(server, Services());
        shortLived.LoadGlobalLeaderboard([&](const MultiUserBoard&) { ++answers; });
    }
    // The server still holds the request after its sender is destroyed, and the true result shows
    // that a reply was delivered. The zero below therefore means the callback was dropped, not
    // that it was still due.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::MultiGlobalLeaderboardRes())));
    EXPECT_EQ(answers, 0);
}

TEST(RankRowLookTest, TheLinkReadsCaseBlindAndThePictureFollowsItsSource) {
    // The lookup knows a single picture, under Facebook and the exact id fb-1. Anything else
    // yields an empty string, which has to count as no picture.
    const FriendPictureSources sources{{.zinnet = false, .facebook = true},
                                       [](FriendshipType network, const std::string& id) -> std::string {
                                           return network == FriendshipType::FACEBOOK && id == "fb-1" ? "https://pic/1"
                                                                                                      : "";
                                       }};
    struct Case {
        const char* name;
        std::int64_t userNo;
        const char* friendship;
        const char* snsUserId;
        FriendshipType expectedLink;
        const char* expectedPicture;
    } cases[] = {
        {"facebook in small letters", 9, "facebook", "fb-1", FriendshipType::FACEBOOK, "https://pic/1"},
        {"another case of the id finds nothing", 9, "FACEBOOK", "FB-1", FriendshipType::FACEBOOK, "12"},
        {"messenger while logged out", 9, "Zinnet", "z-1", FriendshipType::ZINNET, "12"},
        {"a game friend", 9, "game", "", FriendshipType::GAME, "12"},
        {"an unknown kind is no link", 9, "mail", "fb-1", FriendshipType::NONE, "12"},
        {"the player's own row", kMe, "facebook", "fb-1", FriendshipType::FACEBOOK, "3"},
    };
    for (const auto& c : cases) {
        proto::SingleFriendRankData row;
        row.set_userno(c.userNo);
        row.set_friendshiptype(c.friendship);
        row.set_snsuserid(c.snsUserId);
        row.set_thumbnail("12");
        // The thumbnail 12 is the fallback and 3 the player's own picture. The last row matches
        // both kMe and fb-1: its link stays Facebook, but 3 wins over the network picture. The
        // mail row has a known id and still gets 12, because its kind is no link.
        const RankRowLook look = FriendRowLook(row, kMe, "3", sources);
        EXPECT_EQ(look.friendship, c.expectedLink) << c.name;
        EXPECT_EQ(look.picture, c.expectedPicture) << c.name;
    }
}

}  // namespace
}  // namespace tavor
