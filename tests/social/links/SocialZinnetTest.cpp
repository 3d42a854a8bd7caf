/*
 * Runs SocialZinnet against a scripted native SDK that logs requests as text and holds its answers
 * until told to deliver them. An answer may hand work to MainThreadQueue, and that work may send
 * the next request, so Pump() alternates between the two until both are idle. Tests script the
 * account, the friend counts and the next failure, act, pump, and then compare the callbacks'
 * results with the request log. Error conversion and page arithmetic are static functions and are
 * checked without the fixture.
 */
#include "social/links/SocialZinnet.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/app/MainThreadQueue.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/WallClock.h"
#include "platform/native/YlemNativeStandIn.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::social {
namespace {

using engine::MainThreadQueue;

// Returns a new copy on each call. Code that slices the log with iterators must therefore keep one
// copy in a variable, since begin() and end() of two calls would belong to different vectors.
std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (int i = 0; i < YlemStandIn_RequestCount(); ++i) {
        char buf[512];
        YlemStandIn_Request(i, buf, sizeof buf);
        out.emplace_back(buf);
    }
    return out;
}

class SocialZinnetTest : public ::testing::Test {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        MainThreadQueue::Instance().ClearForTests();
        platform::SetPreferences(prefs);
        Configuration::Reset();
        // 2026-03-04 05:06:07 UTC, nine hours east.
        clock->Set(std::chrono::system_clock::time_point(std::chrono::seconds(1772600767)));
        // The clock is installed before the singleton is reset and started, so the link date
        // written at login comes from this fixed time.
        platform::SetWallClock(clock);
        SocialZinnet::ResetForTests();
        zinnet().Init();
    }
    void TearDown() override {
        // Answers still under way are delivered while the singleton, clock and preferences are in
        // place. A fatal failure inside Pump() leaves only Pump(), so the resets below run
        // regardless.
        Pump();
        SocialZinnet::ResetForTests();
        MainThreadQueue::Instance().ClearForTests();
        platform::SetWallClock(nullptr);
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    static SocialZinnet& zinnet() { return SocialZinnet::Inst(); }

    // Runs the SDK's answers and the main-thread hand-overs until both rest.
    static void Pump() {
        // The SDK goes first and the queue is looked at afterwards: an empty queue at that point
        // means the last answers created no more work. The bound turns an endless exchange into a
        // failure instead of a hang.
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(YlemStandIn_RunPending());
            if (MainThreadQueue::Instance().PendingCount() == 0) return;
            MainThreadQueue::Instance().RunPending();
        }
        FAIL() << "SDK answers did not settle";
    }
    ErrorCode LoginNow() {
        // Starts as an error, so a login that never answers cannot pass for NONE.
        ErrorCode result = ErrorCode::REQUEST_ERROR;
        zinnet().Login([&](ErrorCode code) { result = code; });
        Pump();
        return result;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    // The offset is given in seconds, 9 * 3600 = 32400, so local times do not depend on the time
    // zone of the machine running the tests.
    std::shared_ptr<platform::ManualWallClock> clock = std::make_shared<platform::ManualWallClock>(
        std::chrono::system_clock::time_point{}, 9 * 3600);
};

TEST(SocialZinnetCodesTest, SdkCodesBecomeGameCodes) {
    const std::vector<std::pair<int, ErrorCode>> table = {
        {-512, ErrorCode::INVALID_PARAMETER},        {-515, ErrorCode::INTERNAL_SERVER_ERROR},
        {-528, ErrorCode::ZINNET_INVALID_TOKEN},     {-533, ErrorCode::ZINNET_INVALID_TOKEN},
        {-529, ErrorCode::ZINNET_NOT_AUTHENTICATED}, {-531, ErrorCode::ZINNET_NOT_AUTHENTICATED},
        {-532, ErrorCode::ZINNET_NOT_AUTHENTICATED}, {-544, ErrorCode::ZINNET_NOT_AUTHENTICATED},
        {-545, ErrorCode::ZINNET_NOT_AUTHENTICATED}, {-546, ErrorCode::ZINNET_NOT_AUTHENTICATED},
        {-530, ErrorCode::UNKNOWN},                  {-513, ErrorCode::UNKNOWN},
        {-4080, ErrorCode::UNKNOWN},                 {12, ErrorCode::UNKNOWN},
    };
    for (const auto& [sdk, game] : table) {
        // Adds the SDK code to a failure message, since the loop reports the same line for every
        // row.
        SCOPED_TRACE(sdk);
        EXPECT_EQ(SocialZinnet::ConvertErrorCode(sdk), game);
    }
    // A null error means success. The cast names the overload that takes an error pointer rather
    // than a number.
    EXPECT_EQ(SocialZinnet::ConvertErrorCode(static_cast<const Ylem::Error*>(nullptr)), ErrorCode::NONE);
}

// NextPage takes the answer's offset, limit, count and total, and gives nothing once offset +
// count reaches the total, as with 1000 + 200 = 1200. The limits expected here fit one rule: 500,
// unless the answered offset is less than 500 short of the total, and then 500 minus that
// distance. For offset 0 and total 450 that is 500 - 450 = 50.
TEST(SocialZinnetCodesTest, PagesFollowTheAnswersFigures) {
    using Ask = std::optional<SocialZinnet::PageAsk>;
    // Tests that there is a page before reading it, so an unexpected end gives false rather than a
    // read of an empty optional.
    auto same = [](Ask a, int offset, int limit) { return a && a->offset == offset && a->limit == limit; };
    EXPECT_TRUE(same(SocialZinnet::NextPage(0, 500, 500, 1200), 500, 500));
    EXPECT_TRUE(same(SocialZinnet::NextPage(500, 500, 500, 1200), 1000, 500));
    EXPECT_FALSE(SocialZinnet::NextPage(1000, 500, 200, 1200));
    EXPECT_FALSE(SocialZinnet::NextPage(0, 500, 0, 0));
    EXPECT_TRUE(same(SocialZinnet::NextPage(0, 100, 100, 450), 100, 50));
    // 500 short of the total exactly: a full page, not an empty one.
    EXPECT_TRUE(same(SocialZinnet::NextPage(0, 100, 100, 500), 100, 500));
}

TEST_F(SocialZinnetTest, LoginChecksTheTokenAndStoresTheLinkDate) {
    YlemStandIn_SetAccount("zinnet-42", "t42");
    EXPECT_FALSE(zinnet().IsLoggedIn());
    EXPECT_EQ(zinnet().UserId(), "");
    EXPECT_EQ(LoginNow(), ErrorCode::NONE);
    EXPECT_TRUE(zinnet().IsLoggedIn());
    EXPECT_EQ(zinnet().UserId(), "zinnet-42");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"login", "verifyToken"}));
    // 05:06:07 UTC plus nine hours is 14:06:07, still on the same day.
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::ZinnetLinkDate), "20260304 140607");

    ErrorCode verified = ErrorCode::UNKNOWN;
    zinnet().VerifyAccessToken([&](ErrorCode code) { verified = code; });
    Pump();
    EXPECT_EQ(verified, ErrorCode::NONE);
    EXPECT_EQ(Requests().back(), "verifyToken");
    // Entries 0 and 1 come from the login. A later check first refreshes the token (entry 2) and
    // then verifies it, which is the last entry.
    EXPECT_EQ(Requests()[2], "refreshToken");
}

TEST_F(SocialZinnetTest, FailedLoginsAnswerTheConvertedCode) {
    // The conversion table gives UNKNOWN for -530; a login answers USER_CANCELED for the same
    // code, so the login path treats it separately.
    YlemStandIn_FailNext("login", -530);
    EXPECT_EQ(LoginNow(), ErrorCode::USER_CANCELED);
    // Empties the log so that the entry searched for below can only come from the second failure.
    engine::Debug::Clear();
    YlemStandIn_FailNext("login", -529);
    EXPECT_EQ(LoginNow(), ErrorCode::ZINNET_NOT_AUTHENTICATED);
    EXPECT_FALSE(zinnet().IsLoggedIn());
    // The log names the SDK's code by its table.
    bool named = false;
    for (const auto& e : engine::Debug::Entries()) {
        named |= e.text == "social: messenger answer failed: IdentityError.AuthenticationProviderInvalidAccessTokenError";
    }
    EXPECT_TRUE(named);
    // Starts as NONE and is read without pumping, so the check passes only if the refusal arrives
    // within the call.
    ErrorCode verified = ErrorCode::NONE;
    zinnet().VerifyAccessToken([&](ErrorCode code) { verified = code; });
    EXPECT_EQ(verified, ErrorCode::ZINNET_NOT_LOGGED_IN);
}

// A login whose token check fails signs out again and leaves no link date.
TEST_F(SocialZinnetTest, FailedTokenCheckAfterLoginLeavesNoLink) {
    // The login request itself succeeds; only the token check that follows it fails.
    YlemStandIn_FailNext("verifyToken", -528);
    EXPECT_EQ(LoginNow(), ErrorCode::ZINNET_INVALID_TOKEN);
    EXPECT_FALSE(zinnet().IsLoggedIn());
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(PrefKeys::ZinnetLinkDate));
    EXPECT_EQ(Requests().back(), "logout");
}

TEST_F(SocialZinnetTest, InGameFriendsArriveInPagesOnTheMainThreadAndStayCached) {
    YlemStandIn_SetFriends(1200, 30);
    ASSERT_EQ(LoginNow(), ErrorCode::NONE);
    const auto before = Requests().size();
    std::vector<std::size_t> sizes;
    std::vector<ErrorCode> codes;
    std::vector<std::thread::id> threads;
    auto ask = [&] {
        zinnet().TryGetInGameFriends([&](ErrorCode code, const std::vector<ZinnetFriendInfo>* list) {
            codes.push_back(code);
            sizes.push_back(list ? list->size() : 0);
            threads.push_back(std::this_thread::get_id());
        });
    };
    ask();
    ask();  // joins the running query
    Pump();
    const std::vector<std::string> all = Requests();
    const std::vector<std::string> asked(all.begin() + static_cast<long>(before), all.end());
    // 1200 friends take three requests: 500, 500 and the remaining 200. The last one still asks
    // for 500.
    EXPECT_EQ(asked, (std::vector<std::string>{"getGameFriends 0 500", "getGameFriends 500 500",
                                                "getGameFriends 1000 500"}));
    EXPECT_EQ(codes, (std::vector<ErrorCode>{ErrorCode::NONE, ErrorCode::NONE}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1200, 1200}));
    // Pump() runs the queue on this thread, so a callback fired straight from an SDK thread would
    // show another id.
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    ask();  // from the cache, at once
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(Requests().size(), before + 3);
    ASSERT_TRUE(zinnet().GetFriendInfo("g1199"));
    EXPECT_EQ(zinnet().GetFriendInfo("g1199")->NickName, "Game friend 1199");
    EXPECT_FALSE(zinnet().GetFriendInfo(""));
    // Only the in-game list has been loaded, so an id outside it is not found.
    EXPECT_FALSE(zinnet().GetFriendInfo("n3"));

    zinnet().Logout(nullptr);
    Pump();
    EXPECT_FALSE(zinnet().GetFriendInfo("g1199"));
    ErrorCode after = ErrorCode::NONE;
    zinnet().TryGetInGameFriends([&](ErrorCode code, const std::vector<ZinnetFriendInfo>*) { after = code; });
    EXPECT_EQ(after, ErrorCode::ZINNET_NOT_LOGGED_IN);
}

TEST_F(SocialZinnetTest, PagingEdgesAndFailures) {
    ASSERT_EQ(LoginNow(), ErrorCode::NONE);
    // 99 cannot come from an empty account, so the 0 expected below proves that a list was
    // delivered.
    std::size_t got = 99;
    ErrorCode code = ErrorCode::UNKNOWN;
    zinnet().TryGetFriends([&](ErrorCode c, const std::vector<ZinnetFriendInfo>* list) {
        code = c;
        got = list->size();
    });
    Pump();
    EXPECT_EQ(code, ErrorCode::NONE);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(Requests().back(), "getFriends 0 500");

    // An answer of offset 0, limit 100, count 100, total 450 asks (100, 50);
    // the following answers follow the same rule to the end.
    YlemStandIn_SetFriends(0, 450);
    // Only the first answer is scripted. Offsets grow by the count received: 0 + 100, 100 + 50,
    // 150 + 150. Limits are 500 - 450 = 50, 500 - 350 = 150 and 500 - 300 = 200. The last page
    // returns the remaining 150, and 100 + 50 + 150 + 150 gives 450.
    YlemStandIn_ScriptNextPage(0, 100, 100, 450);
    const auto before = Requests().size();
    zinnet().TryGetNonGameFriends([&](ErrorCode c, const std::vector<ZinnetFriendInfo>* list) {
        code = c;
        got = list->size();
    });
    Pump();
    const std::vector<std::string> all = Requests();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"getNonGameFriends 0 500", "getNonGameFriends 100 50",
                                        "getNonGameFriends 150 150", "getNonGameFriends 300 200"}));
    EXPECT_EQ(code, ErrorCode::NONE);
    EXPECT_EQ(got, 450u);

    // A failed page: partial list, not complete, asked again from 0.
    YlemStandIn_SetFriends(700, 0);
    zinnet().Logout(nullptr);
    Pump();
    ASSERT_EQ(LoginNow(), ErrorCode::NONE);
    zinnet().TryGetInGameFriends([&](ErrorCode c, const std::vector<ZinnetFriendInfo>* list) {
        code = c;
        got = list->size();
    });
    // Armed after the first page has been requested, so that page still arrives and the second one
    // fails, leaving 500 of 700. The callback reads list unchecked: a failed query must still pass
    // the partial list.
    YlemStandIn_FailNext("getGameFriends", -1041);
    Pump();
    EXPECT_EQ(code, ErrorCode::REQUEST_ERROR);
    EXPECT_EQ(got, 500u);
    zinnet().TryGetInGameFriends([&](ErrorCode c, const std::vector<ZinnetFriendInfo>* list) {
        code = c;
        got = list->size();
    });
    Pump();
    EXPECT_EQ(code, ErrorCode::NONE);
    // 500 + 200: the friends kept from the failed query are not counted a second time.
    EXPECT_EQ(got, 700u);
}

TEST_F(SocialZinnetTest, TemplateMessagesGoOnlyToALinkedFriend) {
    std::string language = "zh-TW";
    // The getter is asked for each message, so changing the captured string affects the next send.
    // zh-TW selects the _tw template and ja-JP the _jp one, while ko-KR falls back to _en.
    zinnet().SetLanguage([&] { return language; });
    zinnet().SendMessage_Present("g1");  // logged out: nothing
    ASSERT_EQ(LoginNow(), ErrorCode::NONE);
    const auto before = Requests().size();
    zinnet().SendMessage_Present("g1");
    language = "ko-KR";
    zinnet().SendMessage_Present("g2");
    language = "ja-JP";
    zinnet().SendMessage_Request("g3");
    zinnet().SendMessage_Present("");
    Pump();
    const std::vector<std::string> all = Requests();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    // Four sends follow the login but three requests are logged: the empty friend id is dropped.
    EXPECT_EQ(sent, (std::vector<std::string>{R"(sendMessage {"templateId":"message_present_tw"} g1)",
                                               R"(sendMessage {"templateId":"message_present_en"} g2)",
                                               R"(sendMessage {"templateId":"message_request_jp"} g3)"}));
}

}  // namespace
}  // namespace tavor::social
