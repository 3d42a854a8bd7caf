#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/app/MainThreadQueue.h"
#include "platform/native/YlemNativeStandIn.h"
#include "sdk/ylem/YlemPINVOKE.h"
#include "sdk/ylem/YlemProxies.h"

namespace Ylem {
namespace {

using tavor::engine::Debug;
using tavor::engine::MainThreadQueue;

std::string Request(int i) {
    char buf[256];
    YlemStandIn_Request(i, buf, sizeof buf);
    return buf;
}

uint64_t ThisThread() { return std::hash<std::thread::id>()(std::this_thread::get_id()); }

class YlemBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        MainThreadQueue::Instance().ClearForTests();
        Debug::Clear();
        sdk = YlemSDK::getInstance();
        ASSERT_NE(sdk, nullptr);
        auth = sdk->getAuthManager();
        graph = sdk->getGraphService();
        ASSERT_NE(auth, nullptr);
        ASSERT_NE(graph, nullptr);
        liveAtStart = YlemStandIn_LiveObjects();
    }
    void TearDown() override {
        ASSERT_TRUE(YlemStandIn_RunPending());
        MainThreadQueue::Instance().ClearForTests();
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : Debug::Entries()) {
            if (e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::unique_ptr<YlemSDK> sdk;
    std::unique_ptr<AuthManager> auth;
    std::unique_ptr<GraphService> graph;
    int liveAtStart = 0;
};

TEST_F(YlemBindingTest, MissingEntryPointFailsNamingItAndIsLookedUpAgain) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int lookups = YlemPINVOKE::LookupCount();
        try {
            graph->getGroups([](bool, std::shared_ptr<ProfilePagingResponse>, std::shared_ptr<Error>) {}, false);
            FAIL() << "no error";
        } catch (const YlemException& e) {
            EXPECT_EQ(e.Kind(), ExceptionKind::NotSupported);
            EXPECT_NE(std::string(e.what()).find("'GraphService__getGroups'"), std::string::npos) << e.what();
        }
        EXPECT_EQ(YlemPINVOKE::LookupCount(), lookups + 1);
    }
    // A found entry point is looked up once.
    auth->isLoggedIn();
    const int lookups = YlemPINVOKE::LookupCount();
    auth->isLoggedIn();
    EXPECT_EQ(YlemPINVOKE::LookupCount(), lookups);
}

TEST_F(YlemBindingTest, NoNativeInstanceGivesNoProxy) {
    YlemStandIn_SetNoInstance(1);
    EXPECT_EQ(YlemSDK::getInstance(), nullptr);
    YlemSDK none(nullptr, false);
    EXPECT_EQ(none.getAuthManager(), nullptr);
    EXPECT_EQ(none.getGraphService(), nullptr);
    YlemStandIn_SetNoInstance(0);
    EXPECT_EQ(YlemSDK::getVersionString(), "stand-in 1.0");
}

TEST_F(YlemBindingTest, EachClassNumbersItsRequestsFromZero) {
    EXPECT_NE(&AuthManager::Frame(), &GraphService::Frame());
    CallbackFrame first, second;
    EXPECT_EQ(first.Register(AuthManagerDelegate(), nullptr), 0);
    EXPECT_EQ(second.Register(EventDelegate(), nullptr), 0);
    EXPECT_EQ(first.Register(AuthManagerDelegate(), nullptr), 1);
    EXPECT_EQ(first.PendingCount(), 2u);
}

// The main-thread form: nothing runs on the native thread; the callback runs
// in the next main-thread pass with owning copies, once, however many
// results the native side sends.
TEST_F(YlemBindingTest, DispatchedLoginRunsLaterOnTheMainThreadWithOwningCopies) {
    YlemStandIn_SetAccount("zinnet-7", "token-7");
    YlemStandIn_SetDeliverTwice(1);
    int calls = 0;
    uint64_t thread = 0;
    std::string identity, token;
    bool owns = false;
    auth->login([&](bool ok, const std::string& id, std::shared_ptr<Credentials> c, std::shared_ptr<Error> e) {
        ++calls;
        thread = ThisThread();
        EXPECT_TRUE(ok);
        EXPECT_EQ(e, nullptr);
        identity = id;
        ASSERT_NE(c, nullptr);
        owns = c->OwnsNative();
        token = c->getAccessToken();
    });
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(MainThreadQueue::Instance().PendingCount(), 1u);
    MainThreadQueue::Instance().RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, ThisThread());
    EXPECT_EQ(identity, "zinnet-7");
    EXPECT_EQ(token, "token-7");
    EXPECT_TRUE(owns);
    EXPECT_TRUE(auth->isLoggedIn());
    EXPECT_EQ(auth->getIdentityId(), "zinnet-7");
    // The copy was released with the action.
    EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart);
}

TEST_F(YlemBindingTest, UndispatchedResultRunsOnTheNativeThreadWithBorrowedObjects) {
    YlemStandIn_SetFriends(3, 0);
    uint64_t thread = 0;
    bool owns = true;
    int count = -1;
    graph->getGameFriends(
        [&](bool ok, std::shared_ptr<ProfilePagingResponse> page, std::shared_ptr<Error>) {
            thread = ThisThread();
            ASSERT_TRUE(ok);
            ASSERT_NE(page, nullptr);
            owns = page->OwnsNative();
            count = page->profiles()->Count();
            EXPECT_EQ(page->profiles()->getitem(2)->getIdentityId(), "g2");
        },
        false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(thread, YlemStandIn_AnswerThread());
    EXPECT_NE(thread, ThisThread());
    EXPECT_FALSE(owns);
    EXPECT_EQ(count, 3);
    // Paged requests default to the first 500.
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 1), "getGameFriends 0 500");
}

TEST_F(YlemBindingTest, FailedRequestCarriesTheNativeErrorCode) {
    YlemStandIn_FailNext("verifyToken", -529);
    int code = 0;
    auth->verifyToken(
        [&](bool ok, std::shared_ptr<Credentials> c, std::shared_ptr<Error> e) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(c, nullptr);
            ASSERT_NE(e, nullptr);
            code = e->getCode();
        },
        false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(code, -529);
}

TEST_F(YlemBindingTest, ThrowingCallbackIsLoggedAndItsRequestRemoved) {
    const std::size_t before = AuthManager::Frame().PendingCount();
    auth->logout([](bool, std::shared_ptr<Error>) { throw std::runtime_error("listener broke"); }, false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_TRUE(Logged("listener broke"));
    EXPECT_EQ(AuthManager::Frame().PendingCount(), before);
}

TEST_F(YlemBindingTest, SecondPendingFailureCarriesTheFirst) {
    YlemStandIn_RaiseFailure(8, "first", nullptr);
    YlemStandIn_RaiseFailure(2, "second", nullptr);
    EXPECT_TRUE(SWIGPendingException::Pending());
    auto error = SWIGPendingException::Retrieve();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Kind(), ExceptionKind::Arithmetic);
    EXPECT_STREQ(error->what(), "second");
    ASSERT_NE(error->Cause(), nullptr);
    EXPECT_STREQ(error->Cause()->what(), "first");
    EXPECT_EQ(SWIGPendingException::NumExceptionsPending(), 0);

    for (int kind : {13, 14}) {
        YlemStandIn_RaiseFailure(1, "inner", nullptr);
        YlemStandIn_RaiseFailure(kind, "outer", "index");
        auto outer = SWIGPendingException::Retrieve();
        ASSERT_NE(outer, nullptr);
        EXPECT_STREQ(outer->what(), "outer Inner Exception: inner");
        EXPECT_EQ(outer->ParamName(), "index");
        EXPECT_EQ(outer->Cause(), nullptr);
    }
    EXPECT_FALSE(SWIGPendingException::Pending());

    // A checking operation raises what the native side recorded.
    EXPECT_THROW(sdk->initialize(nullptr), YlemException);
    EXPECT_EQ(SWIGPendingException::NumExceptionsPending(), 0);
}

TEST_F(YlemBindingTest, OwningProxiesDeleteOnceAndBorrowedNeverDelete) {
    {
        YlemConfiguration config("app", "channel");
        EXPECT_EQ(config.appId(), "app");
        EXPECT_EQ(config.channelId(), "channel");
        EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart + 1);
        YlemConfiguration borrowed(config.Handle(), false);
        borrowed.Dispose();
        EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart + 1);
        config.Dispose();
        config.Dispose();
        EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart);
    }
    auto none = auth->getCredentials();  // logged out: a proxy with no object
    EXPECT_EQ(none->Handle(), nullptr);
    none->Dispose();
    EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart);
}

TEST_F(YlemBindingTest, EnumeratorStopsWhenTheListChanges) {
    ProfileList list;
    Profile profile;
    list.Add(profile);
    list.Add(profile);
    ProfileListEnumerator steps(list);
    try {
        steps.Current();
        FAIL();
    } catch (const YlemException& e) {
        EXPECT_STREQ(e.what(), "Enumeration not started.");
    }
    ASSERT_TRUE(steps.MoveNext());
    EXPECT_FALSE(steps.Current().OwnsNative());
    list.Add(profile);
    EXPECT_FALSE(steps.MoveNext());
    try {
        steps.Current();
        FAIL();
    } catch (const YlemException& e) {
        EXPECT_STREQ(e.what(), "Collection modified.");
    }
    EXPECT_THROW(steps.Reset(), YlemException);

    ProfileListEnumerator again(list);
    int n = 0;
    while (again.MoveNext()) ++n;
    EXPECT_EQ(n, 3);
    try {
        again.Current();
        FAIL();
    } catch (const YlemException& e) {
        EXPECT_STREQ(e.what(), "Enumeration finished.");
    }
}

}  // namespace
}  // namespace Ylem
