// The messenger adapter's friend pages cross from the SDK's thread to the
// main thread. These tests sit with the session tests because CI runs those
// under the thread sanitizer: a page that touched a cache, asked for the
// next page or answered a caller on the SDK's thread would race the main
// thread here.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/MainThreadQueue.h"
#include "foundation/prefs/Configuration.h"
#include "platform/WallClock.h"
#include "platform/native/YlemNativeStandIn.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "social/links/SocialZinnet.h"

namespace tavor::social {
namespace {

using engine::MainThreadQueue;

class SocialZinnetThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        MainThreadQueue::Instance().ClearForTests();
        platform::SetPreferences(prefs);
        Configuration::Reset();
        platform::SetWallClock(clock);
        SocialZinnet::ResetForTests();
        zinnet().Init();
        ErrorCode login = ErrorCode::REQUEST_ERROR;
        zinnet().Login([&](ErrorCode code) { login = code; });
        Pump();
        ASSERT_EQ(login, ErrorCode::NONE);
    }
    void TearDown() override {
        Pump();
        SocialZinnet::ResetForTests();
        MainThreadQueue::Instance().ClearForTests();
        platform::SetWallClock(nullptr);
        Configuration::Reset();
        platform::SetPreferences(nullptr);
    }
    static SocialZinnet& zinnet() { return SocialZinnet::Inst(); }
    static void Pump() {
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(YlemStandIn_RunPending());
            if (MainThreadQueue::Instance().PendingCount() == 0) return;
            MainThreadQueue::Instance().RunPending();
        }
        FAIL() << "SDK answers did not settle";
    }
    static std::string LastRequest() {
        char buf[256];
        YlemStandIn_Request(YlemStandIn_RequestCount() - 1, buf, sizeof buf);
        return buf;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::shared_ptr<platform::ManualWallClock> clock =
        std::make_shared<platform::ManualWallClock>(std::chrono::system_clock::time_point{}, 0);
};

// One main-thread pass per page: after the SDK's thread has answered a page
// and rests, nothing has moved until the main thread runs the hand-over;
// that pass fills the cache and asks for the next page, and the last one
// answers the caller, on the main thread.
TEST_F(SocialZinnetThreadTest, EachFriendPageMovesToTheMainThreadBeforeItActs) {
    YlemStandIn_SetFriends(1100, 0);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> answeredOn;
    std::size_t answeredSize = 0;
    const int start = YlemStandIn_RequestCount();
    zinnet().TryGetInGameFriends([&](ErrorCode code, const std::vector<ZinnetFriendInfo>* list) {
        EXPECT_EQ(code, ErrorCode::NONE);
        answeredOn.push_back(std::this_thread::get_id());
        answeredSize = list ? list->size() : 0;
    });
    const char* pages[] = {"getGameFriends 0 500", "getGameFriends 500 500", "getGameFriends 1000 500"};
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(YlemStandIn_RunPending());
        // The SDK's thread is idle: only this page was asked, nothing answered.
        EXPECT_EQ(YlemStandIn_RequestCount(), start + page + 1) << "page " << page;
        EXPECT_EQ(LastRequest(), pages[page]);
        EXPECT_TRUE(answeredOn.empty()) << "page " << page;
        EXPECT_FALSE(zinnet().GetFriendInfo("g" + std::to_string(page * 500))) << "page " << page;
        ASSERT_EQ(MainThreadQueue::Instance().PendingCount(), 1u) << "page " << page;
        MainThreadQueue::Instance().RunPending();
        EXPECT_TRUE(zinnet().GetFriendInfo("g" + std::to_string(page * 500))) << "page " << page;
    }
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(YlemStandIn_RequestCount(), start + 3);
    EXPECT_EQ(MainThreadQueue::Instance().PendingCount(), 0u);
    EXPECT_EQ(answeredOn, (std::vector<std::thread::id>{mainThread}));
    EXPECT_EQ(answeredSize, 1100u);
}

// The three lists fetched at once, pages interleaving on the SDK's thread,
// while the main thread reads the caches between passes.
TEST_F(SocialZinnetThreadTest, ThreeListsFetchedTogetherStayApart) {
    YlemStandIn_SetFriends(700, 600);
    std::vector<std::size_t> sizes(3, 0);
    zinnet().TryGetFriends([&](ErrorCode, const std::vector<ZinnetFriendInfo>* l) { sizes[0] = l ? l->size() : 0; });
    zinnet().TryGetInGameFriends(
        [&](ErrorCode, const std::vector<ZinnetFriendInfo>* l) { sizes[1] = l ? l->size() : 0; });
    zinnet().TryGetNonGameFriends(
        [&](ErrorCode, const std::vector<ZinnetFriendInfo>* l) { sizes[2] = l ? l->size() : 0; });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(YlemStandIn_RunPending());
        (void)zinnet().GetFriendInfo("g699");
        if (MainThreadQueue::Instance().PendingCount() == 0) break;
        MainThreadQueue::Instance().RunPending();
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1300, 700, 600}));
    ASSERT_TRUE(zinnet().GetFriendInfo("g699"));
}

}  // namespace
}  // namespace tavor::social
