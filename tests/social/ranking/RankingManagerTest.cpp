/*
 * Checks what RankingManager asks the game server for and what it hands back, using a
 * RankingRequests over a FakeGameServer instead of a live connection. A load call leaves its
 * request in the fake server, and its result callback runs once a test lets the server answer.
 * AskAll wraps that cycle for the four boards and flattens what each callback was given into an
 * Answer. The fixture's login flags and friend maps are read through lambdas at the time of use,
 * so a test can change them between calls. Later tests build the rank records straight from
 * protobuf messages, and reach the manager through GlobalFriend.
 */
#include "social/ranking/RankingManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/FakeGameServer.h"

namespace tavor::social {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

// The user number the request services report as the player's own. Entries carrying it are the
// player; 40, 50 and 60 in the replies below are other people.
constexpr std::int64_t kMe = 7;

// What a result callback was handed, in one line.
struct Answer {
    // The numbers start at -1 so that a zero handed over by a callback can be told from a callback
    // that never wrote one.
    ErrorCode code = proto::NONE;
    std::int32_t myRank = -1;
    std::int32_t totalCount = -1;
    bool hasNotable = false;
    bool hasMap = false;
    std::vector<std::int32_t> ranks;
    std::vector<std::int64_t> users;
};

// Copies the entries in the order the map iterates and does no sorting, so a test can assert that
// order. A null map leaves both vectors empty, and hasMap is what tells it from a map with no
// entries. Any record type with a userNo fits.
template <class Record>
void Read(Answer& a, const RankMap<Record>* map) {
    a.hasMap = map != nullptr;
    if (!map) return;
    for (const auto& entry : *map) {
        a.ranks.push_back(entry.key);
        a.users.push_back(entry.value.userNo);
    }
}

// The serialized form of a message, for tests that need to join several into one reply body.
std::vector<std::uint8_t> Bytes(const google::protobuf::Message& message) {
    const std::string s = message.SerializeAsString();
    return {s.begin(), s.end()};
}

class RankingManagerTest : public ::testing::Test {
protected:
    // The login flags are read from the fixture each time they are asked for, not copied here, so
    // assigning to `logins` affects the next request.
    RankingRequests::Services RequestServices() {
        RankingRequests::Services s;
        s.socialLogins = [this] { return logins; };
        s.myUserNo = [] { return kMe; };
        return s;
    }
    // Friend lookups backed by the fixture's two maps. Both login checks say no, yet the lookups
    // still answer, so the names expected from this cache do not depend on a login. The lambdas
    // hold `this`, so a cache must not be used after its fixture is gone.
    SocialFriendCache Cache() {
        SocialFriendCache cache;
        cache.isZinnetLoggedIn = [] { return false; };
        cache.isFacebookLoggedIn = [] { return false; };
        // An id that is not in the map gives nullopt, which is how the "z-missing" case below ends
        // up without a name or picture.
        cache.zinnetFriend = [this](const std::string& id) -> std::optional<ZinnetFriendInfo> {
            const auto it = zinnet.find(id);
            return it == zinnet.end() ? std::nullopt : std::optional(it->second);
        };
        cache.facebookFriend = [this](const std::string& id) -> std::optional<FacebookFriendInfo> {
            const auto it = facebook.find(id);
            return it == facebook.end() ? std::nullopt : std::optional(it->second);
        };
        return cache;
    }
    // Asks each of the four boards, answering every one with what `reply`
    // gives for its request type.
    std::vector<Answer> AskAll() {
        // Sized up front because the callbacks write by index: 0 global, 1 region, 2 single-player
        // friends, 3 versus friends.
        std::vector<Answer> answers(4);
        // The global and region callbacks carry no rank of the player, so myRank stays at -1 in
        // answers 0 and 1.
        ranking.LoadGlobalLeaderboard([&](const Error& e, std::int32_t total, const auto* map) {
            answers[0].code = e.Type();
            answers[0].totalCount = total;
            Read(answers[0], map);
        });
        ranking.LoadRegionLeaderboard([&](const Error& e, std::int32_t total, const auto* map) {
            answers[1].code = e.Type();
            answers[1].totalCount = total;
            Read(answers[1], map);
        });
        ranking.LoadSingleFriendsLeaderboard(0, 100, [&](const Error& e, std::int32_t mine, std::int32_t total,
                                                          const auto* notable, const auto* map) {
            // This replaces the whole Answer, vectors included, so it has to come before Read,
            // which then fills in hasMap and the entries.
            answers[2] = {e.Type(), mine, total, notable != nullptr, false, {}, {}};
            Read(answers[2], map);
        });
        ranking.LoadMultiFriendsLeaderboard(0, 500, [&](const Error& e, std::int32_t mine, std::int32_t total,
                                                         const auto* map) {
            answers[3] = {e.Type(), mine, total, false, false, {}, {}};
            Read(answers[3], map);
        });
        // The callbacks hold references to the local `answers`, so they must run here, before the
        // function returns.
        server.AnswerAll();
        return answers;
    }

    // The declaration order matters: `requests` is built on `server`, and `ranking` on `requests`,
    // so each must already exist when the next one is constructed.
    test::FakeGameServer server;
    RankSocialLogins logins;
    // The two maps share no id, so looking up "z1" among the Facebook friends is a miss.
    std::map<std::string, ZinnetFriendInfo> zinnet = {{"z1", {"z1", "Mori", "https://z/1.png"}}};
    std::map<std::string, FacebookFriendInfo> facebook = {{"f1", {"f1", "Ana", "https://f/1.png"}}};
    RankingRequests requests{server, RequestServices()};
    RankingManager ranking{requests, Cache()};
};

// Nothing is answered in this test; the empty callbacks only satisfy the signatures, and the
// recorded requests are what is checked.
TEST_F(RankingManagerTest, EachBoardIsAskedBlockingWithItsPageSizeAndTheLinksOfTheMoment) {
    ranking.LoadGlobalLeaderboard([](const Error&, std::int32_t, const auto*) {});
    ranking.LoadRegionLeaderboard([](const Error&, std::int32_t, const auto*) {});
    // The links change just before each friends request. Flags read once at construction would
    // send false for Zinnet in the first of them and fail the check below.
    logins = {.zinnet = true, .facebook = false};
    ranking.LoadSingleFriendsLeaderboard(3, 100, [](const Error&, std::int32_t, std::int32_t, const auto*, const auto*) {});
    logins = {};
    ranking.LoadMultiFriendsLeaderboard(0, 500, [](const Error&, std::int32_t, std::int32_t, const auto*) {});

    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 4u);
    for (const auto& request : sent) EXPECT_TRUE(request.blocking) << request.type;
    const auto global = sent[0].As<proto::MultiGlobalLeaderboardReq>();
    const auto region = sent[1].As<proto::MultiRegionLeaderboardReq>();
    const auto single = sent[2].As<proto::SingleFriendsLeaderboardReq>();
    const auto multi = sent[3].As<proto::MultiFriendsLeaderboardReq>();
    // The checks below dereference all four, so a request of the wrong type has to stop the test
    // here.
    ASSERT_TRUE(global && region && single && multi);
    // The global and region calls take no page arguments, so page 0 and size 100 come from the
    // manager itself.
    EXPECT_EQ(std::pair(global->page(), global->size()), std::pair(0, 100));
    EXPECT_EQ(std::pair(region->page(), region->size()), std::pair(0, 100));
    // Page 3 is what the caller passed; a manager that put in its own page 0 would be caught here.
    EXPECT_EQ(std::pair(single->page(), single->size()), std::pair(3, 100));
    EXPECT_TRUE(single->includezinnetfriends());
    EXPECT_FALSE(single->includefbfriends());
    // The caller's 500 goes out unchanged and is not cut to MultiLeaderboardSize, which is 100.
    EXPECT_EQ(std::pair(multi->page(), multi->size()), std::pair(0, 500));
    EXPECT_FALSE(multi->includezinnetfriends());
    EXPECT_FALSE(multi->includefbfriends());
    EXPECT_EQ(RankingManager::MultiLeaderboardPage, 0);
    EXPECT_EQ(RankingManager::MultiLeaderboardSize, 100);
}

TEST_F(RankingManagerTest, NoReplyOrAnErrorGivesZerosAndNoMapWhateverTheBoardHolds) {
    struct Case {
        const char* name;
        bool noReply;
        ErrorCode expected;
    };
    // A missing reply is reported as INVALID_RESPONSE, while a reply with an error passes on its
    // own code, here NETWORK_ERROR.
    for (const Case& c : {Case{"no reply", true, proto::INVALID_RESPONSE}, Case{"error", false, proto::NETWORK_ERROR}}) {
        SCOPED_TRACE(c.name);
        // The handler refers to the loop's `c`, so it is set anew on each pass and used by AskAll
        // within that same pass.
        server.SetHandler([&](const test::FakeGameServer::SentMessage& sent) {
            if (c.noReply) return Reply::None();
            // The failing replies are filled in on purpose: rank 2, total 2 and two entries must
            // come back as 0, 0 and no map, which shows the error wins over the data.
            if (sent.As<proto::SingleFriendsLeaderboardReq>()) {
                proto::SingleFriendsLeaderboardRes res;
                res.set_error(proto::NETWORK_ERROR);
                res.set_myrank(2);
                res.set_totalcount(2);
                (*res.mutable_friendsleaderboard())[1].set_userno(40);
                (*res.mutable_friendsleaderboard())[2].set_userno(kMe);
                res.add_notablefriendslist()->set_userno(40);
                return Reply::Of(res);
            }
            if (sent.As<proto::MultiFriendsLeaderboardReq>()) {
                proto::MultiFriendsLeaderboardRes res;
                res.set_error(proto::NETWORK_ERROR);
                res.set_myrank(1);
                res.set_totalcount(1);
                (*res.mutable_friendsleaderboard())[1].set_userno(40);
                return Reply::Of(res);
            }
            proto::MultiGlobalLeaderboardRes res;  // the region reply reads the same
            res.set_error(proto::NETWORK_ERROR);
            res.set_totalcount(1);
            (*res.mutable_leaderboard())[1].set_userno(40);
            return Reply::Of(res);
        });
        const std::vector<Answer> answers = AskAll();
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(answers[i].code, c.expected);
            EXPECT_EQ(answers[i].totalCount, 0);
            EXPECT_FALSE(answers[i].hasMap);
            EXPECT_FALSE(answers[i].hasNotable);
        }
        // Just the two friends boards hand over a rank, so the other answers are not checked for
        // one.
        EXPECT_EQ(answers[2].myRank, 0);
        EXPECT_EQ(answers[3].myRank, 0);
    }
}

// Rank 4 is tried beside rank 1 because the board is judged by its single entry being the player,
// not by the rank the server claims.
TEST_F(RankingManagerTest, AFriendsBoardOfThePlayerAloneIsEmptyWhateverItsRank) {
    for (const std::int32_t myRank : {1, 4}) {
        SCOPED_TRACE(myRank);
        server.SetHandler([&](const test::FakeGameServer::SentMessage& sent) {
            if (sent.As<proto::SingleFriendsLeaderboardReq>()) {
                proto::SingleFriendsLeaderboardRes res;
                res.set_myrank(myRank);
                res.set_totalcount(1);
                (*res.mutable_friendsleaderboard())[1].set_userno(kMe);
                // The notable list is filled too, so a null `notable` below means it was withheld
                // and not merely absent from the reply.
                res.add_notablefriendslist()->set_userno(kMe);
                return Reply::Of(res);
            }
            if (sent.As<proto::MultiFriendsLeaderboardReq>()) {
                proto::MultiFriendsLeaderboardRes res;
                res.set_myrank(myRank);
                res.set_totalcount(1);
                (*res.mutable_friendsleaderboard())[1].set_userno(kMe);
                return Reply::Of(res);
            }
            proto::MultiGlobalLeaderboardRes res;
            res.set_totalcount(1);
            (*res.mutable_leaderboard())[1].set_userno(kMe);
            return Reply::Of(res);
        });
        const std::vector<Answer> answers = AskAll();
        for (std::size_t i : {2u, 3u}) {
            SCOPED_TRACE(i);
            // The empty board is still a success: the code is NONE, while the rank, the total and
            // both pointers are cleared.
            EXPECT_EQ(answers[i].code, proto::NONE);
            EXPECT_EQ(answers[i].myRank, 0);
            EXPECT_EQ(answers[i].totalCount, 0);
            EXPECT_FALSE(answers[i].hasMap);
            EXPECT_FALSE(answers[i].hasNotable);
        }
        // A global board of the player alone is a board.
        EXPECT_THAT(answers[0].users, ElementsAre(kMe));
        EXPECT_EQ(answers[0].totalCount, 1);
    }
}

TEST_F(RankingManagerTest, BoardsKeepTheServersRanksAndTheFriendsBoardsTheWireOrder) {
    // The versus friends board as two map entries, rank 2 first on the wire.
    proto::MultiFriendsLeaderboardRes second;
    // Rank and total are set in this message alone. `first` leaves them unset, so joining the two
    // keeps rank 2 and total 2.
    second.set_myrank(2);
    second.set_totalcount(2);
    (*second.mutable_friendsleaderboard())[2].set_userno(kMe);
    proto::MultiFriendsLeaderboardRes first;
    (*first.mutable_friendsleaderboard())[1].set_userno(50);
    // Protobuf parses joined messages as one merged message, and a map field travels as repeated
    // entries. Appending `first` therefore gives one reply with key 2 ahead of key 1, an order
    // that filling a single message could not guarantee.
    std::vector<std::uint8_t> body = Bytes(second);
    const std::vector<std::uint8_t> tail = Bytes(first);
    body.insert(body.end(), tail.begin(), tail.end());

    // One entry again, but user 60 is not the player, so the rule for a player alone must not
    // empty this board.
    proto::MultiFriendsLeaderboardRes someoneElse;
    someoneElse.set_myrank(3);
    someoneElse.set_totalcount(9);
    (*someoneElse.mutable_friendsleaderboard())[1].set_userno(60);

    std::vector<Answer> answers;
    const auto record = [&](const Error& e, std::int32_t mine, std::int32_t total, const auto* map) {
        Answer a{e.Type(), mine, total, false, false, {}, {}};
        Read(a, map);
        answers.push_back(a);
    };
    ranking.LoadMultiFriendsLeaderboard(0, 500, record);
    ranking.LoadMultiFriendsLeaderboard(0, 500, record);
    // The replies go to the waiting requests in the order asked, so answers[0] belongs to the
    // joined body and answers[1] to the other.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Raw(body)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(someoneElse)));
    ASSERT_EQ(answers.size(), 2u);
    // A map sorted by key would give 1, 2 here.
    EXPECT_THAT(answers[0].ranks, ElementsAre(2, 1));
    EXPECT_THAT(answers[0].users, ElementsAre(kMe, 50));
    EXPECT_EQ(answers[0].myRank, 2);
    EXPECT_THAT(answers[1].users, ElementsAre(60)) << "one entry that is somebody else is a board";
    EXPECT_EQ(answers[1].myRank, 3);
    EXPECT_EQ(answers[1].totalCount, 9);
}

TEST_F(RankingManagerTest, RecordsTakeTheirSocialNamesFromTheCacheOfTheirFriendship) {
    struct Case {
        const char* friendship;
        const char* snsId;
        int friendships;
        FriendshipType type;
        const char* snsNickname;
        const char* picture;
        bool multiple;
    };
    // The friendship string picks the cache and the id is looked up there alone: "facebook" with
    // "z1" finds nothing although Zinnet knows that id, and "game" with "f1" consults neither. The
    // type is kept even when the lookup misses.
    const std::vector<Case> cases = {
        {"facebook", "f1", 2, FriendshipType::FACEBOOK, "Ana", "https://f/1.png", true},
        {"zinnet", "z1", 1, FriendshipType::ZINNET, "Mori", "https://z/1.png", false},
        {"zinnet", "z-missing", 0, FriendshipType::ZINNET, "", "", false},
        {"facebook", "z1", 3, FriendshipType::FACEBOOK, "", "", true},
        {"game", "f1", 1, FriendshipType::GAME, "", "", false},
        {"", "z1", 0, FriendshipType::NONE, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.friendship) + " " + c.snsId);
        proto::SingleFriendRankData single;
        single.set_userno(41);
        single.set_nickname("pill");
        single.set_friendshiptype(c.friendship);
        single.set_snsuserid(c.snsId);
        single.set_totalstarcount(33);
        single.set_currentstage(12);
        single.set_isrankjump(true);
        single.set_iscooldownsendingheart(true);
        // Two entries become "game", "zinnet". The flag is expected to be true for lists of 2 and
        // 3, and false for 0 and 1.
        for (int i = 0; i < c.friendships; ++i) single.add_friendshiplist(i == 0 ? "game" : "zinnet");
        const SingleFriendRankInfo s(single, Cache());
        EXPECT_EQ(s.friendship, c.type);
        EXPECT_EQ(s.snsNickname, c.snsNickname);
        EXPECT_EQ(s.snsProfileImageUrl, c.picture);
        EXPECT_EQ(s.isMultipleFriendship, c.multiple);
        EXPECT_EQ(std::tuple(s.userNo, s.nickname, s.totalStarCount, s.currentStage, s.isRankJump,
                             s.isCooldownSendingHeart),
                  std::tuple(std::int64_t{41}, std::string("pill"), 33, 12, true, true));

        proto::MultiFriendRankData multi;
        multi.set_userno(42);
        multi.set_friendshiptype(c.friendship);
        multi.set_snsuserid(c.snsId);
        multi.set_mmrpoints(1530);
        multi.set_leaguegrade(4);
        multi.set_isleagueupgrade(true);
        const MultiFriendRankInfo m(multi, Cache());
        EXPECT_EQ(m.friendship, c.type);
        EXPECT_EQ(m.snsNickname, c.snsNickname);
        EXPECT_EQ(m.snsProfileImageUrl, c.picture);
        EXPECT_EQ(std::tuple(m.userNo, m.mmrPoints, m.leagueGrade, m.isLeagueUpgrade),
                  std::tuple(std::int64_t{42}, std::int64_t{1530}, 4, true));
    }
    proto::MultiUserRankData user;
    user.set_userno(43);
    // Touching the submessage through mutable_badge marks it as present, which is what gives the
    // record a badge; a default-constructed record has none.
    user.mutable_badge()->set_order(5);
    user.set_mmrpoints(900);
    const MultiUserRankInfo u(user);
    EXPECT_TRUE(u.badge.has_value());
    EXPECT_EQ(u.mmrPoints, 900);
    EXPECT_FALSE(MultiUserRankInfo().badge.has_value());
}

TEST_F(RankingManagerTest, TheFriendStoreAsksThroughTheManagerWithItsPagesAndFailsWithoutIt) {
    GlobalFriend::Services services;
    // The store gets the manager through a lambda that reads this pointer at each request, so
    // clearing it later takes effect without rebuilding the store.
    RankingManager* current = &ranking;
    // The leaderboard calls must be filled in before `services` is moved into the store.
    SetFriendLeaderboards(services, [&] { return current; });
    GlobalFriend store(std::move(services));
    std::vector<ErrorCode> answers;
    const auto record = [&](const Error& e) { answers.push_back(e.Type()); };
    store.RequestSingleFriendsLeaderboard(record);
    store.RequestMultiFriendsLeaderboard(record);
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].As<proto::SingleFriendsLeaderboardReq>()->size(), 100);
    EXPECT_EQ(sent[1].As<proto::MultiFriendsLeaderboardReq>()->size(), 500);
    server.AnswerAll();

    current = nullptr;
    store.RequestMultiFriendsLeaderboard(record);
    // Still two requests: without a manager nothing reaches the server. The callback has run all
    // the same, with no further AnswerAll, so the failure is reported during the call itself.
    EXPECT_EQ(server.Requests().size(), 2u);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), proto::INVALID_RESPONSE);
}

}  // namespace
}  // namespace tavor::social
