/*
 * Runs a GlobalFriend store against recording lambdas in place of its social adapters, servers and
 * popups. Tests call the store, then compare the call log, the recorded error types or the store's
 * public fields with what they expect. Token checks, friend deletion and friend sync answer inside
 * the call, while leaderboard and invite requests park their callbacks in the fixture until the
 * test answers, which may be after the store is gone. The invite tests also step the engine by
 * hand, because that request runs as a task over frames.
 */
#include "app/stores/GlobalFriend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keys are consecutive ranks and each user number is 1000 plus the rank, so a row in a store list
// tells which rank it came from. Entries(101, 50) gives keys 101 to 150 and users 1101 to 1150.
template <class Entry>
std::vector<WireMapEntry<std::int32_t, Entry>> Entries(std::int32_t firstRank, std::int32_t count) {
    std::vector<WireMapEntry<std::int32_t, Entry>> entries;
    for (std::int32_t rank = firstRank; rank < firstRank + count; ++rank) {
        entries.push_back({rank, Entry()});
        entries.back().value.set_userno(1000 + rank);
    }
    return entries;
}

class GlobalFriendTest : public ::testing::Test {
protected:
    // The engine is reset and new preferences are installed before the store exists, so nothing
    // from an earlier test reaches it. When SetUp ends, calls already holds the two init entries.
    void SetUp() override {
        engine::Engine::ResetForTests();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        store = std::make_unique<GlobalFriend>(Services());
        store->OnAwake(nullptr);
        // The property acts as a pulse that ends at false, so only the true half is counted and
        // one signal adds one.
        signals.push_back(store->OnUpdatedFriendList.SubscribeChanges([this](const bool& on) {
            if (on) ++friendListPulses;
        }));
    }
    void TearDown() override {
        signals.clear();
        store.reset();
        platform::SetPreferences(nullptr);
        engine::Engine::ResetForTests();
    }

    GlobalFriend::Services Services() {
        GlobalFriend::Services s;
        s.facebook = Adapter("facebook", facebookCode);
        s.zinnet = Adapter("zinnet", zinnetCode);
        s.deleteSnsFriends = [this](SnsType type, std::function<void(ErrorCode)> done) {
            calls.push_back(std::string("delete ") + (type == SnsType::FACEBOOK ? "facebook" : "zinnet"));
            done(friendsError);
        };
        s.syncSnsFriends = [this](SnsType type, std::function<void(ErrorCode, std::int32_t)> done) {
            calls.push_back(std::string("sync ") + (type == SnsType::FACEBOOK ? "facebook" : "zinnet"));
            // The 42 is passed even along with an error, so the failed sync case, which expects 0
            // friends, shows that the store ignores the count then.
            done(friendsError, 42);
        };
        s.inviteTokenFriendRequest = [this](const std::string& token, auto done) {
            calls.push_back("invite " + token);
            inviteAnswer = std::move(done);
        };
        s.loadSingleFriendsLeaderboard = [this](std::int32_t page, std::int32_t size, auto done) {
            calls.push_back("single " + std::to_string(page) + "/" + std::to_string(size));
            singleAnswer = std::move(done);
        };
        s.loadMultiFriendsLeaderboard = [this](std::int32_t page, std::int32_t size, auto done) {
            calls.push_back("multi " + std::to_string(page) + "/" + std::to_string(size));
            multiAnswer = std::move(done);
        };
        // Says yes to event 20091 alone, so the prompt cases that expect true also pin the number
        // the store asks about.
        s.isTutorialEventCleared = [this](std::int32_t event) { return event == 20091 && tutorialCleared; };
        s.isGameServerLoggedIn = [this] { return loggedIn; };
        s.myUserNo = [] { return std::int64_t{7}; };
        s.resetInviteToken = [this] { calls.push_back("reset token"); };
        s.isInvitePopupOpen = [this] { return invitePopupOpen; };
        s.openInvitePopup = [this](std::int64_t userNo, const std::string& nick, const std::string& thumb, int depth) {
            calls.push_back("popup " + std::to_string(userNo) + " " + nick + " " + thumb + " " + std::to_string(depth));
        };
        return s;
    }
    // The name is copied into each lambda because the argument may be gone once Adapter returns.
    // The code is captured by reference and refers to the fixture's own field, so changing
    // facebookCode later changes what the next check reports.
    GlobalFriend::SocialAdapter Adapter(const std::string& name, int& code) {
        GlobalFriend::SocialAdapter a;
        a.init = [this, name] { calls.push_back("init " + name); };
        a.verifyAccessToken = [this, name, &code](std::function<void(int)> done) {
            calls.push_back("verify " + name);
            done(code);
        };
        a.logout = [this, name] { calls.push_back("logout " + name); };
        a.onApplicationPause = [this, name](bool paused) {
            calls.push_back("pause " + name + (paused ? " on" : " off"));
        };
        return a;
    }

    // Answers the pending single-player request with `count` entries from `firstRank`.
    void AnswerSingle(ErrorCode error, std::int32_t total, std::int32_t firstRank, std::int32_t count) {
        ASSERT_TRUE(singleAnswer);
        GlobalFriend::SingleReply reply;
        reply.error = error;
        reply.myRank = 3;
        reply.totalCount = total;
        reply.entries = Entries<SingleFriendRankInfo>(firstRank, count);
        // The slot is emptied before the callback runs, so a request made from inside it can park
        // its own answer here. The explicit nullptr is needed because a moved-from std::function
        // has an unspecified state.
        auto answer = std::move(singleAnswer);
        singleAnswer = nullptr;
        answer(reply);
    }
    GlobalFriend::ErrorCallback Record() {
        return [this](const Error& e) { answers.push_back(e.Type()); };
    }

    int facebookCode = 0;
    int zinnetCode = 0;
    ErrorCode friendsError = proto::NONE;
    bool tutorialCleared = true;
    bool loggedIn = true;
    bool invitePopupOpen = false;
    std::vector<std::string> calls;
    std::vector<ErrorCode> answers;
    int friendListPulses = 0;
    std::function<void(const proto::FriendInfoByInviteTokenRes&)> inviteAnswer;
    std::function<void(const GlobalFriend::SingleReply&)> singleAnswer;
    std::function<void(const GlobalFriend::MultiReply&)> multiAnswer;
    std::vector<engine::Subscription> signals;
    std::unique_ptr<GlobalFriend> store;
};

TEST_F(GlobalFriendTest, AwakeInitialisesBothAdaptersAndPauseReachesFacebookOnly) {
    EXPECT_THAT(calls, ElementsAre("init facebook", "init zinnet"));
    calls.clear();
    store->OnApplicationPause(true);
    store->OnApplicationPause(false);
    EXPECT_THAT(calls, ElementsAre("pause facebook on", "pause facebook off"));
}

// With pages of 100 and a total of 150, the first page leaves the list incomplete and the second
// completes it; the last user is 1000 + 150 = 1150. After that a next-page request reaches no
// service, and its callback gets NONE before the call returns.
TEST_F(GlobalFriendTest, SingleLeaderboardPagesUntilTheTotalThenAnswersAtOnce) {
    store->RequestSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NONE, 150, 1, 100);
    EXPECT_FALSE(store->SingleLeaderboardRecivedAll);
    EXPECT_EQ(store->GetSingleFriendLeaderboardCount(), 100);
    store->RequestNextSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NONE, 150, 101, 50);
    EXPECT_TRUE(store->SingleLeaderboardRecivedAll);
    EXPECT_EQ(store->GetSingleFriendLeaderboardCount(), 150);
    EXPECT_EQ(store->SingleRankingList.back().userno(), 1150);
    EXPECT_EQ(store->MySingleRankingNo, 3);

    calls.clear();
    store->RequestNextSingleFriendsLeaderboard(Record());
    EXPECT_THAT(calls, IsEmpty()) << "nothing more to ask";
    EXPECT_THAT(answers, ElementsAre(proto::NONE, proto::NONE, proto::NONE));

    // A new first request starts over.
    store->RequestSingleFriendsLeaderboard(Record());
    // The page index starts again at 0. The old rows vanish when the request is sent, not when its
    // answer arrives, since no answer has been given here.
    EXPECT_THAT(calls, ElementsAre("single 0/100"));
    EXPECT_FALSE(store->HasSingleFriendsLeaderboard());
}

// The third answer carries an error together with a total of 300 and 100 rows, and the store takes
// neither: it keeps its 200 rows and sets the total to 0. Having 200 rows against a total of 0
// must not count as complete.
TEST_F(GlobalFriendTest, AFailedPageKeepsTheEntriesButMarksNotAllReceived) {
    calls.clear();
    store->RequestSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NONE, 300, 1, 100);
    store->RequestNextSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NONE, 300, 101, 100);
    store->RequestNextSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NETWORK_ERROR, 300, 201, 100);
    EXPECT_EQ(store->GetSingleFriendLeaderboardCount(), 200);
    EXPECT_FALSE(store->SingleLeaderboardRecivedAll);
    EXPECT_EQ(store->singleLeaderboardTotalCount, 0);
    EXPECT_THAT(calls, ElementsAre("single 0/100", "single 1/100", "single 2/100"));
    EXPECT_THAT(answers, ElementsAre(proto::NONE, proto::NONE, proto::NETWORK_ERROR));
}

// Rows are appended as they come, not sorted by key: keys 3, 1, 2 give users 1003, 1001, 1002.
// Three rows against a total of 3 complete the list in one answer.
TEST_F(GlobalFriendTest, SinglePageEntriesJoinInArrivalOrderWhateverTheirKeys) {
    store->RequestSingleFriendsLeaderboard(Record());
    ASSERT_TRUE(singleAnswer);
    GlobalFriend::SingleReply reply;
    reply.totalCount = 3;
    for (const std::int32_t key : {3, 1, 2}) reply.entries.push_back(Entries<SingleFriendRankInfo>(key, 1)[0]);
    singleAnswer(reply);
    std::vector<std::int64_t> users;
    for (const auto& row : store->SingleRankingList) users.push_back(row.userno());
    EXPECT_THAT(users, ElementsAre(1003, 1001, 1002));
    EXPECT_TRUE(store->SingleLeaderboardRecivedAll);
}

// A good answer replaces the list: a total of 5 without rank 3 gives 4 rows, a total of 2 leaves
// out rank 3, and 600 rows are cut to 500. The cases depend on their order, because the error case
// expects the 500 rows left by the one before it.
TEST_F(GlobalFriendTest, VersusLeaderboardTakesRanksInOrderSkipsGapsAndStopsAtTheFirst500) {
    struct Case {
        const char* name;
        std::int32_t total;
        std::vector<std::int32_t> ranks;
        ErrorCode error;
        std::size_t expected;
    } cases[] = {
        {"gaps skipped", 5, {1, 2, 4, 5}, proto::NONE, 4},
        {"ranks past the total left out", 2, {1, 2, 3}, proto::NONE, 2},
        {"more than 500", 600, {}, proto::NONE, 500},
        {"an error keeps the list", 1, {1}, proto::NETWORK_ERROR, 500},
    };
    for (const auto& c : cases) {
        store->RequestMultiFriendsLeaderboard(Record());
        ASSERT_TRUE(multiAnswer) << c.name;
        GlobalFriend::MultiReply reply;
        reply.error = c.error;
        reply.myRank = 9;
        reply.totalCount = c.total;
        if (c.ranks.empty()) {
            reply.entries = Entries<MultiFriendRankInfo>(1, c.total);
        } else {
            for (const std::int32_t rank : c.ranks) reply.entries.push_back(Entries<MultiFriendRankInfo>(rank, 1)[0]);
        }
        multiAnswer(reply);
        EXPECT_EQ(store->MultiRankingList.size(), c.expected) << c.name;
        // User numbers grow with rank, so strictly rising numbers prove rank order and that no row
        // was taken twice.
        for (std::size_t i = 1; i < store->MultiRankingList.size(); ++i) {
            EXPECT_LT(store->MultiRankingList[i - 1].userno(), store->MultiRankingList[i].userno()) << c.name;
        }
    }
    EXPECT_EQ(calls.back(), "multi 0/500");
    EXPECT_EQ(answers.back(), proto::NETWORK_ERROR);
}

// Both output vectors start with a leftover row, so a size of 3 rather than 4 shows that the copy
// replaces what the caller passed in. Pulses add up over the test: two heart updates give 2, then
// one removal adds 4 to reach 6.
TEST_F(GlobalFriendTest, ListQueriesAndRemovalsTouchTheFirstEntryOfTheUserAndSignal) {
    store->RequestSingleFriendsLeaderboard(Record());
    AnswerSingle(proto::NONE, 3, 1, 3);
    std::vector<SingleFriendRankInfo> single{SingleFriendRankInfo()};
    EXPECT_TRUE(store->TryGetSingleFriendsLeaderboard(single));
    EXPECT_EQ(single.size(), 3u);
    std::vector<FriendInfo> notable{FriendInfo()};
    EXPECT_FALSE(store->TryGetNotableFriends(notable));
    EXPECT_THAT(notable, IsEmpty()) << "cleared even when there is nothing to copy";

    store->UpdateFriendCooldownHeart(1002, true);
    ASSERT_TRUE(store->TryGetSingleMyUserInfo(1002).has_value());
    EXPECT_TRUE(store->TryGetSingleMyUserInfo(1002)->iscooldownsendingheart());
    store->UpdateFriendCooldownHeart(5555, true);  // absent: only the signal
    EXPECT_EQ(friendListPulses, 2);

    store->RemoveFriendLocalInfo(1002);
    EXPECT_FALSE(store->TryGetSingleMyUserInfo(1002).has_value());
    EXPECT_EQ(store->GetSingleFriendLeaderboardCount(), 2);
    EXPECT_EQ(friendListPulses, 6) << "one per list and one more";
    EXPECT_FALSE(store->OnUpdatedFriendList.Value());
}

// One invalid token is enough, and the count must be below 3: two earlier prompts still allow
// another, three do not. Every case writes all its inputs, so nothing carries over from the case
// before.
TEST_F(GlobalFriendTest, RetryConnectPromptNeedsTheTutorialEventAnInvalidTokenAndFewerThanThreePrompts) {
    struct Case {
        const char* name;
        bool tutorial, facebookInvalid, zinnetInvalid;
        int retries;
        bool expected;
    } cases[] = {
        {"facebook invalid", true, true, false, 0, true},
        {"zinnet invalid, two prompts", true, false, true, 2, true},
        {"three prompts", true, true, true, 3, false},
        {"nothing invalid", true, false, false, 0, false},
        {"tutorial not cleared", false, true, true, 0, false},
    };
    for (const auto& c : cases) {
        tutorialCleared = c.tutorial;
        AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK, c.facebookInvalid);
        AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_ZINNET, c.zinnetInvalid);
        AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, c.retries);
        EXPECT_EQ(store->IsShowPopupRetryConnectSNS(), c.expected) << c.name;
    }
}

// A nonzero token code logs the adapter out, and 1002 for Facebook or 9100 and 9102 for the
// messenger also mark the token invalid. With code 0, a link the server does not know means
// logout; a linked account under a legal request has its friends deleted and is logged out only if
// that worked; otherwise friends are synced and their count stored. The fakes answer at once, so
// the path is finished when the Verify call returns.
TEST_F(GlobalFriendTest, LinkRepairLogsOutMarksInvalidTokensDeletesOrSyncs) {
    struct Case {
        const char* name;
        bool facebook;  // else the messenger
        int code;
        bool isLinked, legal;
        ErrorCode friendsError;
        std::vector<std::string> calls;
        bool markedInvalid;
        std::int32_t friendCount;
    } cases[] = {
        {"facebook token not validated", true, 1002, true, false, proto::NONE,
         {"verify facebook", "logout facebook"}, true, 0},
        {"facebook other failure", true, 5, true, false, proto::NONE, {"verify facebook", "logout facebook"}, false, 0},
        {"zinnet not authenticated", false, 9100, true, false, proto::NONE, {"verify zinnet", "logout zinnet"}, true, 0},
        {"zinnet invalid token", false, 9102, true, false, proto::NONE, {"verify zinnet", "logout zinnet"}, true, 0},
        {"zinnet not logged in", false, 9101, true, false, proto::NONE, {"verify zinnet", "logout zinnet"}, false, 0},
        {"server knows no link", true, 0, false, false, proto::NONE, {"verify facebook", "logout facebook"}, false, 0},
        {"legal request, deleted", false, 0, true, true, proto::NONE,
         {"verify zinnet", "delete zinnet", "logout zinnet"}, false, 0},
        {"legal request, delete failed", true, 0, true, true, proto::NETWORK_ERROR,
         {"verify facebook", "delete facebook"}, false, 0},
        {"synced", true, 0, true, false, proto::NONE, {"verify facebook", "sync facebook"}, false, 42},
        {"sync failed", false, 0, true, false, proto::NETWORK_ERROR, {"verify zinnet", "sync zinnet"}, false, 0},
    };
    for (const auto& c : cases) {
        // New preferences remove the mark left by an earlier case; with it still set, the retry
        // count would not be reset again.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // Starting from 2 tells the outcomes apart: 0 afterwards means the store reset the count,
        // 2 means it left it alone.
        AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, 2);
        store->FacebookFriendsCount = 0;
        store->ZinnetFriendsCount = 0;
        calls.clear();
        (c.facebook ? facebookCode : zinnetCode) = c.code;
        friendsError = c.friendsError;
        if (c.facebook) {
            store->VerifyGameServerLinkedFacebook(c.isLinked, c.legal);
        } else {
            store->VerifyGameServerLinkedZinnet(c.isLinked, c.legal);
        }
        EXPECT_EQ(calls, c.calls) << c.name;
        const char* key = c.facebook ? PrefKeys::SNS_INVALID_TOKEN_FACEBOOK : PrefKeys::SNS_INVALID_TOKEN_ZINNET;
        EXPECT_EQ(AdvancedPlayerPrefs::GetBool(key), c.markedInvalid) << c.name;
        EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), c.markedInvalid ? 0 : 2) << c.name;
        EXPECT_EQ(c.facebook ? store->FacebookFriendsCount : store->ZinnetFriendsCount, c.friendCount) << c.name;
    }
    // A token already marked invalid keeps its retry count.
    AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK, true);
    AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, 2);
    // The count returns to 0 only when the mark is newly set. If each failed check reset it, the
    // limit of three prompts would start over every time.
    facebookCode = 1002;
    store->VerifyGameServerLinkedFacebook(true, false);
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), 2);
}

// User 99 is somebody else and 7 is the player, as myUserNo reports; an error blocks the popup
// even for 99. The cached token ends up empty each time, so a later request has nothing left to
// send.
TEST_F(GlobalFriendTest, TheInviteAnswerOpensThePopupOnlyForAnotherPlayerAndAlwaysClearsTheToken) {
    struct Case {
        const char* name;
        ErrorCode error;
        std::int64_t userNo;
        bool popup;
    } cases[] = {
        {"another player", proto::NONE, 99, true},
        {"the player", proto::NONE, 7, false},
        {"an error", proto::NETWORK_ERROR, 99, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        store->PushFriendInvitationToken("tok");
        store->InviteTokenFriendRequest();
        EXPECT_THAT(calls, ElementsAre("reset token")) << c.name << ": the request waits one frame";
        engine::Engine::Instance().RunFrames(1);
        ASSERT_TRUE(inviteAnswer) << c.name;
        proto::FriendInfoByInviteTokenRes res;
        res.set_error(c.error);
        res.set_userno(c.userNo);
        res.set_nickname("nick");
        res.set_thumbnail("th");
        auto answer = std::move(inviteAnswer);
        inviteAnswer = nullptr;
        answer(res);
        EXPECT_EQ(store->CachedFriendInviteToken.Value(), "") << c.name;
        std::vector<std::string> expected{"reset token", "invite tok"};
        if (c.popup) expected.push_back("popup 99 nick th 55");
        EXPECT_EQ(calls, expected) << c.name;
    }
}

// While not logged in, the task checks again about once a second, so 16 waits take about 16 s; the
// margins allow for frames of 0.1 s. The limit of 300 frames makes a task that never ends fail the
// test instead of hanging it. The token stays cached, so the second request below needs no new
// push.
TEST_F(GlobalFriendTest, WithoutAConnectionTheInviteTaskGivesUpAfterSixteenWaitsAndKeepsTheToken) {
    loggedIn = false;
    store->PushFriendInvitationToken("tok");
    store->InviteTokenFriendRequest();
    auto& engine = engine::Engine::Instance();
    const double start = engine.time().time();
    ASSERT_TRUE(engine.RunUntil([this] { return !store->IsInviteTaskRunning(); }, 300, 0.1)) << "bounded at 30 s";
    const double waited = engine.time().time() - start;
    EXPECT_GE(waited, 15.9);
    EXPECT_LE(waited, 16.5);
    EXPECT_THAT(calls, ::testing::Not(::testing::Contains("invite tok")));
    EXPECT_EQ(store->CachedFriendInviteToken.Value(), "tok");

    // A connection within the wait sends the request.
    store->InviteTokenFriendRequest();
    // Thirty frames leave 3 s without a connection, well inside the limit. The 15 frames after
    // logging in cover 1.5 s, more than one wait, so the next check falls within them.
    engine.RunFrames(30, 0.1);
    loggedIn = true;
    engine.RunFrames(15, 0.1);
    EXPECT_EQ(calls.back(), "invite tok");
}

// The first request has no token; the second has one but finds the popup open. Neither logs a
// token reset, so both are turned away before any work, and the two frames would expose a task
// that acts later.
TEST_F(GlobalFriendTest, NoTokenOrAnOpenInvitePopupStartsNothing) {
    calls.clear();
    store->InviteTokenFriendRequest();
    store->PushFriendInvitationToken("tok");
    invitePopupOpen = true;
    store->InviteTokenFriendRequest();
    engine::Engine::Instance().RunFrames(2);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(store->IsInviteTaskRunning());
}

// The callback parked in the fixture outlives the store. Running it must neither touch the
// destroyed store nor reach the callback from Record, so answers stays empty.
TEST_F(GlobalFriendTest, AnAnswerAfterTheStoreIsGoneIsDropped) {
    store->RequestSingleFriendsLeaderboard(Record());
    store.reset();
    AnswerSingle(proto::NONE, 1, 1, 1);
    EXPECT_THAT(answers, IsEmpty());
}

}  // namespace
}  // namespace tavor
