#include <cstdio>
#include <cstdlib>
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

// Makes two requests of each class and exits 0 when they carried 0 and 1.
[[noreturn]] void RequestTwiceEachAndExit(AuthManager& auth, GraphService& graph) {
    auto noCredentials = [](bool, std::shared_ptr<Credentials>, std::shared_ptr<Error>) {};
    auto noPage = [](bool, std::shared_ptr<ProfilePagingResponse>, std::shared_ptr<Error>) {};
    auth.verifyToken(noCredentials, false);
    graph.getFriends(noPage, false);
    auth.refreshToken(noCredentials, false);
    graph.getNonGameFriends(noPage, false);
    YlemStandIn_RunPending();
    const long long seen[] = {YlemStandIn_LastContext("verifyToken"), YlemStandIn_LastContext("getFriends"),
                              YlemStandIn_LastContext("refreshToken"), YlemStandIn_LastContext("getNonGameFriends")};
    std::fprintf(stderr, "contexts %lld %lld %lld %lld\n", seen[0], seen[1], seen[2], seen[3]);
    std::_Exit(seen[0] == 0 && seen[1] == 0 && seen[2] == 1 && seen[3] == 1 ? 0 : 1);
}

// The frames are process-wide, so the check runs in a fresh copy of this
// program: there the first request of each class gets 0.
TEST_F(YlemBindingTest, FirstRequestOfEachClassGetsContextZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RequestTwiceEachAndExit(*auth, *graph), ::testing::ExitedWithCode(0), "contexts 0 0 1 1");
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

TEST_F(YlemBindingTest, LoginFormsWithPermissionsAndTokens) {
    StringList permissions;
    permissions.Add("profile");
    permissions.Add("friends");
    std::vector<std::string> granted;
    auth->login(
        &permissions,
        [&](bool ok, const std::string& id, std::shared_ptr<Credentials> c, std::shared_ptr<Error> e) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(id, "zinnet-player");
            EXPECT_EQ(e, nullptr);
            ASSERT_NE(c, nullptr);
            granted = c->getPermissions()->ToVector();
        },
        false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 1), "login permissions profile friends");
    EXPECT_EQ(granted, (std::vector<std::string>{"profile", "friends"}));

    std::string token;
    auth->login("given-token", "given-refresh",
                [&](bool ok, const std::string&, std::shared_ptr<Credentials> c, std::shared_ptr<Error>) {
                    ASSERT_TRUE(ok);
                    token = c->getAccessToken();
                });
    ASSERT_TRUE(YlemStandIn_RunPending());
    MainThreadQueue::Instance().RunPending();
    EXPECT_EQ(token, "given-token");
    EXPECT_EQ(auth->getCredentials()->getAccessToken(), "given-token");
    // The request log shows that tokens came, never the tokens.
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 1), "login tokens");

    int code = 0;
    auth->login("", "",
                [&](bool ok, const std::string&, std::shared_ptr<Credentials> c, std::shared_ptr<Error> e) {
                    EXPECT_FALSE(ok);
                    EXPECT_EQ(c, nullptr);
                    ASSERT_NE(e, nullptr);
                    code = e->getCode();
                },
                false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(code, static_cast<int>(ZinnetAuthError::MissingAccessToken));
}

// A checking request raises what the native side recorded; its callback
// stays registered, since the native side may still answer it.
TEST_F(YlemBindingTest, CheckingRequestRaisesTheNativeFailureAndStaysRegistered) {
    const std::size_t before = AuthManager::Frame().PendingCount();
    try {
        auth->login(nullptr, "refresh", [](bool, const std::string&, std::shared_ptr<Credentials>,
                                           std::shared_ptr<Error>) {});
        FAIL() << "no error";
    } catch (const YlemException& e) {
        EXPECT_EQ(e.Kind(), ExceptionKind::ArgumentNull);
        EXPECT_EQ(e.ParamName(), "zinnetToken");
    }
    EXPECT_EQ(AuthManager::Frame().PendingCount(), before + 1);

    const std::size_t graphBefore = GraphService::Frame().PendingCount();
    EXPECT_THROW(graph->getProfiles(nullptr, [](bool, std::shared_ptr<ProfileList>, std::shared_ptr<Error>) {}),
                 YlemException);
    EXPECT_EQ(GraphService::Frame().PendingCount(), graphBefore + 1);
    EXPECT_EQ(SWIGPendingException::NumExceptionsPending(), 0);
}

TEST_F(YlemBindingTest, ProfileRequestsDeliverOwningCopiesOnTheMainThread) {
    YlemStandIn_SetAccount("zinnet-3", "token-3");
    YlemStandIn_SetFriends(2, 2);
    auth->login([](bool, const std::string&, std::shared_ptr<Credentials>, std::shared_ptr<Error>) {});
    ASSERT_TRUE(YlemStandIn_RunPending());
    MainThreadQueue::Instance().RunPending();

    std::shared_ptr<Profile> own;
    uint64_t thread = 0;
    graph->getProfile([&](bool ok, std::shared_ptr<Profile> p, std::shared_ptr<Error> e) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(e, nullptr);
        own = p;
        thread = ThisThread();
    });
    StringList ids;
    for (const char* id : {"n1", "g9", "g0"}) ids.Add(id);
    std::vector<std::string> found;
    graph->getProfiles(&ids, [&](bool ok, std::shared_ptr<ProfileList> list, std::shared_ptr<Error>) {
        ASSERT_TRUE(ok);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->OwnsNative());
        for (auto steps = list->GetEnumerator(); steps.MoveNext();) found.push_back(steps.Current().getIdentityId());
    });
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(own, nullptr);
    MainThreadQueue::Instance().RunPending();
    EXPECT_EQ(thread, ThisThread());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->OwnsNative());
    EXPECT_EQ(own->getIdentityId(), "zinnet-3");
    EXPECT_EQ(found, (std::vector<std::string>{"n1", "g0"}));  // g9 is no friend
    own.reset();
    EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart + 1);  // the id list only

    // Only unknown ids: the graph's no-data failure.
    StringList strangers;
    strangers.Add("x1");
    int code = 0;
    graph->getProfiles(&strangers, [&](bool ok, std::shared_ptr<ProfileList> list, std::shared_ptr<Error> e) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(list, nullptr);
        code = e ? e->getCode() : 0;
    }, false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(code, static_cast<int>(GraphError::NoDataError));
}

TEST_F(YlemBindingTest, GameFriendIdsArriveInPagesWithTheirList) {
    YlemStandIn_SetFriends(3, 5);
    std::shared_ptr<IdentityIdPagingResponse> page;
    graph->getGameFriendIdentityIds(
        [&](bool ok, std::shared_ptr<IdentityIdPagingResponse> p, std::shared_ptr<Error>) {
            EXPECT_TRUE(ok);
            page = p;
        });
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 1), "getGameFriendIdentityIds 0 500");
    MainThreadQueue::Instance().RunPending();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->OwnsNative());
    EXPECT_EQ(page->total(), 3);
    EXPECT_EQ(page->count(), 3);
    // The copy holds its own list, readable after the native answer is gone.
    auto ids = page->identityIds();
    ASSERT_NE(ids, nullptr);
    EXPECT_FALSE(ids->OwnsNative());
    EXPECT_EQ(ids->ToVector(), (std::vector<std::string>{"g0", "g1", "g2"}));

    graph->getGameFriendIdentityIds(
        [&](bool, std::shared_ptr<IdentityIdPagingResponse> p, std::shared_ptr<Error>) {
            EXPECT_EQ(p->offset(), 2);
            EXPECT_EQ(p->identityIds()->ToVector(), (std::vector<std::string>{"g2"}));
        },
        false, 2, 1);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 1), "getGameFriendIdentityIds 2 1");
}

TEST_F(YlemBindingTest, MissionStickerGoesToAGameFriend) {
    YlemStandIn_SetFriends(2, 0);
    std::vector<std::pair<bool, int>> answers;
    auto record = [&](bool ok, std::shared_ptr<Error> e) { answers.emplace_back(ok, e ? e->getCode() : 0); };
    graph->deliverMissionSticker("pack-1", "g1", record, false);
    graph->deliverMissionSticker("pack-1", "n0", record, false);
    YlemStandIn_FailNext("deliverMissionSticker", static_cast<int>(GraphError::EventNotCompletedError));
    graph->deliverMissionSticker("pack-2", "g0", record, false);
    ASSERT_TRUE(YlemStandIn_RunPending());
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{
                           {true, 0}, {false, -1041}, {false, static_cast<int>(GraphError::EventNotCompletedError)}}));
    EXPECT_EQ(Request(YlemStandIn_RequestCount() - 3), "deliverMissionSticker pack-1 g1");
}

// The error a dispatched callback gets is a copy: releasing it deletes the
// copy, never the record the native side handed over.
TEST_F(YlemBindingTest, DispatchedErrorIsAnOwningCopy) {
    YlemStandIn_FailNext("refreshToken", static_cast<int>(ApiError::NetworkError));
    std::shared_ptr<Error> error;
    auth->refreshToken([&](bool ok, std::shared_ptr<Credentials> c, std::shared_ptr<Error> e) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(c, nullptr);
        error = e;
    });
    ASSERT_TRUE(YlemStandIn_RunPending());
    MainThreadQueue::Instance().RunPending();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->OwnsNative());
    EXPECT_TRUE(error->hasError());
    EXPECT_EQ(error->getCode(), static_cast<int>(ApiError::NetworkError));
    EXPECT_EQ(error->getName(), "StandInError");
    EXPECT_EQ(error->getResponseCode(), HttpResponseCode::REQUEST_NOT_MADE);
    EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart + 2);  // the error and its header map
    error->Dispose();
    EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart);
}

TEST_F(YlemBindingTest, ConfigurationFieldsLiveOnTheNativeSide) {
    YlemConfiguration config("app", "channel", LogLevel::Debug);
    EXPECT_EQ(config.logLevel(), LogLevel::Debug);
    config.region("eu");
    config.maxConnections(9);
    config.requestTimeoutMs(1500);
    config.connectTimeoutMs(700);
    config.appId("app-2");
    EXPECT_EQ(config.region(), "eu");
    EXPECT_EQ(config.maxConnections(), 9u);
    EXPECT_EQ(config.requestTimeoutMs(), 1500);
    EXPECT_EQ(config.connectTimeoutMs(), 700);
    EXPECT_EQ(config.appId(), "app-2");
    EXPECT_EQ(YlemConfiguration("a", "b").channelId(), "b");

    sdk->initialize(&config);
    EXPECT_TRUE(YlemStandIn_IsInitialized());
    sdk->shutdown();
    EXPECT_FALSE(YlemStandIn_IsInitialized());
}

}  // namespace
}  // namespace Ylem
