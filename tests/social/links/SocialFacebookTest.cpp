/*
 * Runs the SocialFacebook singleton against a recording client and an in-memory preference store,
 * checking both the codes callers receive and the calls that reach the client. Answers to client
 * requests arrive through the shared MainThreadQueue, so a test sets the client's next outcome,
 * makes the request and then calls Answer() to deliver it. Checks made before Answer() show what
 * is answered within the call itself. The singleton, queue, preferences and Configuration outlive
 * a single test, so the fixture resets them on both sides of each one.
 */
#include "social/links/SocialFacebook.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/MainThreadQueue.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::social {
namespace {

using engine::MainThreadQueue;

class SocialFacebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Work queued by an earlier test is dropped first, so the Answer() below delivers only
        // what this Init() causes.
        MainThreadQueue::Instance().ClearForTests();
        platform::SetPreferences(prefs);
        Configuration::Reset();
        SocialFacebook::ResetForTests();
        // The client has to be in place before Init(), whose result is still queued when it
        // returns; Answer() then delivers it and every test starts with bFBInit set.
        fb().SetClient(client);
        fb().Init();
        Answer();
    }
    void TearDown() override {
        SocialFacebook::ResetForTests();
        MainThreadQueue::Instance().ClearForTests();
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    static SocialFacebook& fb() { return SocialFacebook::Inst(); }
    static void Answer() { MainThreadQueue::Instance().RunPending(); }
    // GoogleTest builds a new fixture object per test, so both members start fresh and no link
    // date or recorded call carries over.
    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::shared_ptr<platform::RecordingFacebookClient> client = std::make_shared<platform::RecordingFacebookClient>();
};

TEST_F(SocialFacebookTest, LoginAsksTheTwoPermissionsAndJoinsASecondCaller) {
    EXPECT_TRUE(fb().bFBInit);
    std::vector<ErrorCode> answers;
    fb().Login([&](ErrorCode c) { answers.push_back(c); });
    fb().Login([&](ErrorCode c) { answers.push_back(c); });
    Answer();
    EXPECT_EQ(answers, (std::vector<ErrorCode>{ErrorCode::NONE, ErrorCode::NONE}));
    int logins = 0;
    // The whole call text is compared, so a login with other permissions would count as 0 and two
    // separate logins as 2.
    for (const auto& call : client->Calls()) logins += call == "LogIn public_profile user_friends" ? 1 : 0;
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(fb().IsLoggedIn());
    EXPECT_FALSE(AdvancedPlayerPrefs::GetString(PrefKeys::FBLinkDate).empty());

    // Logged out at once, while the SDK still has the user.
    bool loggedOut = false;
    fb().Logout([&](ErrorCode c) { loggedOut = c == ErrorCode::NONE; });
    EXPECT_TRUE(loggedOut);
    EXPECT_FALSE(fb().IsLoggedIn());
    EXPECT_EQ(fb().UserId(), "fb-player");
    Answer();
    bool called = false;
    // With nobody logged in, Logout does not run its callback during the call, unlike the first
    // logout, which answered at once.
    fb().Logout([&](ErrorCode) { called = true; });
    EXPECT_FALSE(called);

    client->loginOutcome = platform::RecordingFacebookClient::LoginOutcome::Cancel;
    fb().Login([&](ErrorCode c) { answers.push_back(c); });
    // Changed before the queue runs, yet the waiting login still answers USER_CANCELED: the client
    // settles the outcome when LogIn is called, not when the answer is delivered.
    client->loginOutcome = platform::RecordingFacebookClient::LoginOutcome::Fail;
    Answer();
    fb().Login([&](ErrorCode c) { answers.push_back(c); });
    Answer();
    EXPECT_EQ(answers.back(), ErrorCode::UNKNOWN);
    // By now answers holds NONE, NONE, USER_CANCELED, UNKNOWN, so size - 2 is index 2, the
    // cancelled login.
    EXPECT_EQ(answers[answers.size() - 2], ErrorCode::USER_CANCELED);
}

TEST_F(SocialFacebookTest, FriendsAreTheFirstPagesDataAndStayCached) {
    std::vector<ErrorCode> codes;
    std::size_t got = 0;
    auto ask = [&] {
        fb().TryGetFriends([&](ErrorCode c, const std::vector<FacebookFriendInfo>* list) {
            codes.push_back(c);
            // The list pointer may be null when the query fails, which is counted as 0 friends.
            got = list ? list->size() : 0;
        });
    };
    ask();
    EXPECT_EQ(codes, (std::vector<ErrorCode>{ErrorCode::FB_NOT_LOGGED_IN}));
    fb().Login({});
    Answer();

    // A reply without "data" is a success with an empty list, but it is not cached, so the next
    // ask queries again.
    client->graphResult = R"({"paging":{}})";
    ask();
    Answer();
    EXPECT_EQ(codes.back(), ErrorCode::NONE);
    EXPECT_EQ(got, 0u);

    client->graphResult = R"({"data":[{"id":"f1","name":"Ana","picture":{"data":{"url":"https://fb/1.png"}}},
                                      {"id":"f2","name":"Bo"}],"paging":{"next":"x"}})";
    ask();  // asked again: no data last time
    ask();  // joins
    Answer();
    // One refusal, one reply without data and two joined asks make 4.
    EXPECT_EQ(codes.size(), 4u);
    EXPECT_EQ(got, 2u);
    ASSERT_TRUE(fb().GetFriendInfo("f1"));
    EXPECT_EQ(fb().GetFriendInfo("f1")->ProfileUrl, "https://fb/1.png");
    EXPECT_EQ(fb().GetFriendInfo("f2")->ProfileUrl, "");
    EXPECT_FALSE(fb().GetFriendInfo(""));
    int queries = 0;
    for (const auto& call : client->Calls()) queries += call == "GraphGet /me/friends?fields=id,name,picture" ? 1 : 0;
    // The joined asks share one query, and the "next" entry under "paging" is not followed; either
    // would otherwise raise this above 2.
    EXPECT_EQ(queries, 2);
    ask();  // from the cache
    EXPECT_EQ(codes.size(), 5u);

    // The logout must drop the cached friends: if it did not, the ask after the new login would
    // answer NONE with 2 friends and never meet this error.
    client->graphError = "graph down";
    fb().Logout({});
    Answer();
    fb().Login({});
    Answer();
    ask();
    Answer();
    EXPECT_EQ(codes.back(), ErrorCode::UNKNOWN);
    EXPECT_EQ(got, 0u);
}

TEST_F(SocialFacebookTest, TokenCheck) {
    std::vector<ErrorCode> codes;
    fb().VerifyAccessToken([&](ErrorCode c) { codes.push_back(c); });
    fb().Login({});
    Answer();
    fb().VerifyAccessToken([&](ErrorCode c) { codes.push_back(c); });
    // Asked while the first check is still pending; both callers get their own NONE.
    fb().VerifyAccessToken([&](ErrorCode c) { codes.push_back(c); });
    Answer();
    client->refreshGivesToken = false;
    fb().VerifyAccessToken([&](ErrorCode c) { codes.push_back(c); });
    Answer();
    EXPECT_EQ(codes, (std::vector<ErrorCode>{ErrorCode::FB_NOT_LOGGED_IN, ErrorCode::NONE, ErrorCode::NONE,
                                             ErrorCode::TOKEN_NOT_VALIDATED}));
    fb().SendMessage("f1", "a heart, please");
    // The recorded text puts the message before the friend's id, the reverse of SendMessage's
    // arguments.
    EXPECT_EQ(client->Calls().back(), "AppRequest a heart, please f1");
}

}  // namespace
}  // namespace tavor::social
