// The social-graph SDK's native stand-in: the C entry points the game's
// binding calls, over one scriptable account and friend list, answering on a
// thread of its own.
#include "platform/native/YlemNativeStandIn.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int32_t> gLive{0};

struct Native {
    Native() { ++gLive; }
    Native(const Native&) { ++gLive; }
    Native& operator=(const Native&) = default;
    ~Native() { --gLive; }
};

struct Configuration : Native {
    std::string appId, channelId;
};
struct Credentials : Native {
    std::string accessToken;
    int64_t expiration = 0;
};
struct Profile : Native {
    std::string identityId, displayName, pictureUrl;
};
struct ProfileList : Native {
    std::vector<Profile> items;
};
struct PagingResponse : Native {
    int32_t offset = 0, limit = 0, count = 0, total = 0;
    ProfileList profiles;
};
struct StringList : Native {
    std::vector<std::string> items;
};
struct Error : Native {
    int32_t code = 0;
    std::string message;
};

using ExceptionCallback = void (*)(const char*);
using ArgumentCallback = void (*)(const char*, const char*);
using StringCallback = char* (*)(const char*);
using LoginCallback = void (*)(int32_t, const char*, void*, void*, intptr_t);
using ErrorCallback = void (*)(int32_t, void*, intptr_t);
using ObjectCallback = void (*)(int32_t, void*, void*, intptr_t);

struct PageScript {
    int32_t offset, limit, count, total;
};

struct State {
    std::mutex lock;
    ExceptionCallback exceptions[11] = {};
    ArgumentCallback argumentExceptions[3] = {};
    StringCallback makeString = nullptr;
    bool noInstance = false;
    bool loggedIn = false;
    std::string accountId = "zinnet-player";
    std::string accessToken = "zinnet-token";
    std::string identityId;
    int32_t gameFriends = 0, nonGameFriends = 0;
    std::map<std::string, int32_t> failNext;
    std::deque<PageScript> pageScripts;
    bool deliverTwice = false;
    std::vector<std::string> requests;
    std::atomic<uint64_t> answerThread{0};

    // The answer thread.
    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool started = false;
};

State& S() {
    static State* state = new State();  // its thread runs until exit
    return *state;
}

int sdkInstance, authManager, graphService;  // addresses only

char* Result(const std::string& text) {
    StringCallback make = S().makeString;
    if (make) return make(text.c_str());
    return strdup(text.c_str());
}

void Worker() {
    State& s = S();
    s.answerThread = std::hash<std::thread::id>()(std::this_thread::get_id());
    std::unique_lock<std::mutex> lock(s.queueLock);
    for (;;) {
        s.queueChanged.wait(lock, [&] { return !s.queue.empty(); });
        std::function<void()> job = std::move(s.queue.front());
        s.queue.pop_front();
        s.busy = true;
        lock.unlock();
        job();
        lock.lock();
        s.busy = false;
        s.queueChanged.notify_all();
    }
}

void Post(std::function<void()> job) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.queueLock);
    if (!s.started) {
        s.started = true;
        std::thread(Worker).detach();
    }
    s.queue.push_back(std::move(job));
    s.queueChanged.notify_all();
}

void Record(std::string request) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().requests.push_back(std::move(request));
}

// The scripted failure code of the operation's next request, or 0.
int32_t TakeFailure(const std::string& operation) {
    std::lock_guard<std::mutex> lock(S().lock);
    auto it = S().failNext.find(operation);
    if (it == S().failNext.end()) return 0;
    const int32_t code = it->second;
    S().failNext.erase(it);
    return code;
}

int Times() { return S().deliverTwice ? 2 : 1; }

Error* MakeError(int32_t code) {
    if (code == 0) return nullptr;
    auto* error = new Error();
    error->code = code;
    error->message = "stand-in failure " + std::to_string(code);
    return error;
}

Profile MakeFriend(bool game, int32_t n) {
    Profile p;
    const std::string id = (game ? "g" : "n") + std::to_string(n);
    p.identityId = id;
    p.displayName = (game ? "Game friend " : "Friend ") + std::to_string(n);
    p.pictureUrl = "https://zinnet.test/" + id + ".png";
    return p;
}

void AnswerPage(const char* operation, ObjectCallback callback, int32_t offset, int32_t limit, intptr_t context) {
    Record(std::string(operation) + " " + std::to_string(offset) + " " + std::to_string(limit));
    const int32_t failure = TakeFailure(operation);
    const std::string which = operation;
    Post([=] {
        State& s = S();
        PageScript script{};
        bool scripted = false;
        int32_t games, others;
        {
            std::lock_guard<std::mutex> lock(s.lock);
            games = s.gameFriends;
            others = s.nonGameFriends;
            if (!s.pageScripts.empty()) {
                script = s.pageScripts.front();
                s.pageScripts.pop_front();
                scripted = true;
            }
        }
        if (failure != 0) {
            Error* error = MakeError(failure);
            for (int i = 0; i < Times(); ++i) callback(0, nullptr, error, context);
            delete error;
            return;
        }
        std::vector<Profile> all;
        if (which != "getNonGameFriends") {
            for (int32_t n = 0; n < games; ++n) all.push_back(MakeFriend(true, n));
        }
        if (which != "getGameFriends") {
            for (int32_t n = 0; n < others; ++n) all.push_back(MakeFriend(false, n));
        }
        auto* page = new PagingResponse();
        const auto total = static_cast<int32_t>(all.size());
        page->offset = offset;
        page->limit = limit;
        page->total = total;
        for (int32_t i = offset; i >= 0 && i < total && i < offset + limit; ++i) page->profiles.items.push_back(all[i]);
        page->count = static_cast<int32_t>(page->profiles.items.size());
        if (scripted) {
            page->offset = script.offset;
            page->limit = script.limit;
            page->total = script.total;
            page->profiles.items.clear();
            for (int32_t i = 0; i < script.count && i < total; ++i) page->profiles.items.push_back(all[i]);
            page->count = script.count;
        }
        for (int i = 0; i < Times(); ++i) callback(1, page, nullptr, context);
        delete page;
    });
}

}  // namespace

extern "C" {

// ---- Control ----

void YlemStandIn_Reset() {
    YlemStandIn_RunPending();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.lock);
    s.noInstance = false;
    s.loggedIn = false;
    s.accountId = "zinnet-player";
    s.accessToken = "zinnet-token";
    s.identityId.clear();
    s.gameFriends = s.nonGameFriends = 0;
    s.failNext.clear();
    s.pageScripts.clear();
    s.deliverTwice = false;
    s.requests.clear();
}

void YlemStandIn_SetNoInstance(int32_t none) { S().noInstance = none != 0; }

void YlemStandIn_SetAccount(const char* identityId, const char* accessToken) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().accountId = identityId ? identityId : "";
    S().accessToken = accessToken ? accessToken : "";
}

void YlemStandIn_SetFriends(int32_t gameFriends, int32_t nonGameFriends) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().gameFriends = gameFriends;
    S().nonGameFriends = nonGameFriends;
}

void YlemStandIn_FailNext(const char* operation, int32_t code) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().failNext[operation ? operation : ""] = code;
}

void YlemStandIn_ScriptNextPage(int32_t offset, int32_t limit, int32_t count, int32_t total) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().pageScripts.push_back({offset, limit, count, total});
}

void YlemStandIn_SetDeliverTwice(int32_t twice) { S().deliverTwice = twice != 0; }

int32_t YlemStandIn_RunPending() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.queueLock);
    // Bounded: a stand-in that cannot drain in this time is stuck.
    return s.queueChanged.wait_for(lock, std::chrono::seconds(20), [&] { return s.queue.empty() && !s.busy; }) ? 1
                                                                                                             : 0;
}

int32_t YlemStandIn_RequestCount() {
    std::lock_guard<std::mutex> lock(S().lock);
    return static_cast<int32_t>(S().requests.size());
}

void YlemStandIn_Request(int32_t i, char* buf, int32_t size) {
    if (!buf || size <= 0) return;
    std::lock_guard<std::mutex> lock(S().lock);
    const std::string text = i >= 0 && i < static_cast<int32_t>(S().requests.size()) ? S().requests[i] : "";
    std::strncpy(buf, text.c_str(), static_cast<size_t>(size) - 1);
    buf[size - 1] = '\0';
}

int32_t YlemStandIn_LiveObjects() { return gLive.load(); }

void YlemStandIn_RaiseFailure(int32_t kind, const char* message, const char* paramName) {
    State& s = S();
    if (kind >= 1 && kind <= 11 && s.exceptions[kind - 1]) s.exceptions[kind - 1](message);
    if (kind >= 12 && kind <= 14 && s.argumentExceptions[kind - 12]) s.argumentExceptions[kind - 12](message, paramName);
}

uint64_t YlemStandIn_AnswerThread() { return S().answerThread.load(); }

// ---- Bridges ----

void SWIGRegisterExceptionCallbacks_Ylem(ExceptionCallback application, ExceptionCallback arithmetic,
                                         ExceptionCallback divideByZero, ExceptionCallback indexOutOfRange,
                                         ExceptionCallback invalidCast, ExceptionCallback invalidOperation,
                                         ExceptionCallback io, ExceptionCallback nullReference,
                                         ExceptionCallback outOfMemory, ExceptionCallback overflow,
                                         ExceptionCallback system) {
    ExceptionCallback all[11] = {application, arithmetic,    divideByZero, indexOutOfRange, invalidCast, invalidOperation,
                                 io,          nullReference, outOfMemory,  overflow,        system};
    for (int i = 0; i < 11; ++i) S().exceptions[i] = all[i];
}

void SWIGRegisterExceptionArgumentCallbacks_Ylem(ArgumentCallback argument, ArgumentCallback argumentNull,
                                                 ArgumentCallback argumentOutOfRange) {
    S().argumentExceptions[0] = argument;
    S().argumentExceptions[1] = argumentNull;
    S().argumentExceptions[2] = argumentOutOfRange;
}

void SWIGRegisterStringCallback_Ylem(StringCallback callback) { S().makeString = callback; }

// ---- SDK and configuration ----

void* YlemSDK_getInstance() { return S().noInstance ? nullptr : &sdkInstance; }
const char* YlemSDK_getVersionString() { return "stand-in 1.0"; }

void YlemSDK__initialize(void* sdk, void* configuration) {
    (void)sdk;
    if (configuration == nullptr) YlemStandIn_RaiseFailure(13, "configuration is null", "configuration");
}

void* YlemSDK_getAuthManager(void* sdk) { return sdk ? &authManager : nullptr; }
void* YlemSDK_getGraphService(void* sdk) { return sdk ? &graphService : nullptr; }

void* new_YlemConfiguration__SWIG_1(const char* appId, const char* channelId) {
    auto* config = new Configuration();
    config->appId = appId ? appId : "";
    config->channelId = channelId ? channelId : "";
    return config;
}
void delete_YlemConfiguration(void* config) { delete static_cast<Configuration*>(config); }
char* YlemConfiguration_appId_get(void* config) { return Result(static_cast<Configuration*>(config)->appId); }
char* YlemConfiguration_channelId_get(void* config) { return Result(static_cast<Configuration*>(config)->channelId); }

// ---- Authentication ----

int32_t AuthManager_isLoggedIn(void*) {
    std::lock_guard<std::mutex> lock(S().lock);
    return S().loggedIn ? 1 : 0;
}

char* AuthManager_getIdentityId(void*) {
    std::string id;
    {
        std::lock_guard<std::mutex> lock(S().lock);
        id = S().identityId;
    }
    return Result(id);
}

void* AuthManager_getCredentials(void*) {
    std::lock_guard<std::mutex> lock(S().lock);
    if (!S().loggedIn) return nullptr;
    auto* credentials = new Credentials();
    credentials->accessToken = S().accessToken;
    return credentials;
}

void AuthManager__login__SWIG_0(void*, LoginCallback callback, intptr_t context) {
    Record("login");
    const int32_t failure = TakeFailure("login");
    Post([=] {
        if (failure != 0) {
            Error* error = MakeError(failure);
            for (int i = 0; i < Times(); ++i) callback(0, nullptr, nullptr, error, context);
            delete error;
            return;
        }
        std::string id;
        auto* credentials = new Credentials();
        {
            std::lock_guard<std::mutex> lock(S().lock);
            S().loggedIn = true;
            S().identityId = S().accountId;
            id = S().identityId;
            credentials->accessToken = S().accessToken;
        }
        for (int i = 0; i < Times(); ++i) callback(1, id.c_str(), credentials, nullptr, context);
        delete credentials;
    });
}

void AuthManager__logout(void*, ErrorCallback callback, intptr_t context) {
    Record("logout");
    const int32_t failure = TakeFailure("logout");
    Post([=] {
        if (failure == 0) {
            std::lock_guard<std::mutex> lock(S().lock);
            S().loggedIn = false;
            S().identityId.clear();
        }
        Error* error = MakeError(failure);
        for (int i = 0; i < Times(); ++i) callback(failure == 0 ? 1 : 0, error, context);
        delete error;
    });
}

static void AnswerToken(const char* operation, ObjectCallback callback, intptr_t context) {
    Record(operation);
    const int32_t failure = TakeFailure(operation);
    Post([=] {
        Error* error = MakeError(failure);
        Credentials* credentials = nullptr;
        if (failure == 0) {
            credentials = new Credentials();
            std::lock_guard<std::mutex> lock(S().lock);
            credentials->accessToken = S().accessToken;
        }
        for (int i = 0; i < Times(); ++i) callback(failure == 0 ? 1 : 0, credentials, error, context);
        delete credentials;
        delete error;
    });
}

void AuthManager__refreshToken(void*, ObjectCallback callback, intptr_t context) {
    AnswerToken("refreshToken", callback, context);
}
void AuthManager__verifyToken(void*, ObjectCallback callback, intptr_t context) {
    AnswerToken("verifyToken", callback, context);
}

void* new_Credentials__SWIG_1(void* rhs) {
    if (!rhs) {
        YlemStandIn_RaiseFailure(13, "Credentials const & is null", "rhs");
        return nullptr;
    }
    return new Credentials(*static_cast<Credentials*>(rhs));
}
void delete_Credentials(void* credentials) { delete static_cast<Credentials*>(credentials); }
char* Credentials_getAccessToken(void* credentials) {
    return Result(static_cast<Credentials*>(credentials)->accessToken);
}
int64_t Credentials_getExpiration(void* credentials) { return static_cast<Credentials*>(credentials)->expiration; }

// ---- Social graph ----

void GraphService__getFriends(void*, ObjectCallback callback, int32_t offset, int32_t limit, intptr_t context) {
    AnswerPage("getFriends", callback, offset, limit, context);
}
void GraphService__getGameFriends__SWIG_1(void*, ObjectCallback callback, int32_t offset, int32_t limit,
                                          intptr_t context) {
    AnswerPage("getGameFriends", callback, offset, limit, context);
}
void GraphService__getNonGameFriends(void*, ObjectCallback callback, int32_t offset, int32_t limit,
                                     intptr_t context) {
    AnswerPage("getNonGameFriends", callback, offset, limit, context);
}

void GraphService__sendMessage(void*, const char* payload, void* receivers, ErrorCallback callback,
                               intptr_t context) {
    std::string request = std::string("sendMessage ") + (payload ? payload : "");
    if (receivers) {
        for (const auto& r : static_cast<StringList*>(receivers)->items) request += " " + r;
    }
    Record(request);
    const int32_t failure = TakeFailure("sendMessage");
    Post([=] {
        Error* error = MakeError(failure);
        callback(failure == 0 ? 1 : 0, error, context);
        delete error;
    });
}

void* new_Profile__SWIG_1(void* rhs) {
    if (!rhs) {
        YlemStandIn_RaiseFailure(13, "Profile const & is null", "rhs");
        return nullptr;
    }
    return new Profile(*static_cast<Profile*>(rhs));
}
void delete_Profile(void* profile) { delete static_cast<Profile*>(profile); }
char* Profile_getIdentityId(void* p) { return Result(static_cast<Profile*>(p)->identityId); }
char* Profile_getDisplayName(void* p) { return Result(static_cast<Profile*>(p)->displayName); }
char* Profile_getPictureUrl(void* p) { return Result(static_cast<Profile*>(p)->pictureUrl); }

void* new_Profile__SWIG_0() { return new Profile(); }
void* new_ProfileList__SWIG_0() { return new ProfileList(); }
void ProfileList_Add(void* list, void* profile) {
    if (!profile) {
        YlemStandIn_RaiseFailure(13, "Profile const & is null", "x");
        return;
    }
    static_cast<ProfileList*>(list)->items.push_back(*static_cast<Profile*>(profile));
}

void* new_ProfileList__SWIG_1(void* rhs) {
    if (!rhs) {
        YlemStandIn_RaiseFailure(13, "ProfileList const & is null", "other");
        return nullptr;
    }
    return new ProfileList(*static_cast<ProfileList*>(rhs));
}
void delete_ProfileList(void* list) { delete static_cast<ProfileList*>(list); }
uint32_t ProfileList_size(void* list) { return static_cast<uint32_t>(static_cast<ProfileList*>(list)->items.size()); }
void* ProfileList_getitem(void* list, int32_t index) {
    auto& items = static_cast<ProfileList*>(list)->items;
    if (index < 0 || index >= static_cast<int32_t>(items.size())) {
        YlemStandIn_RaiseFailure(14, "index", "index");
        return nullptr;
    }
    return &items[static_cast<size_t>(index)];
}

void* new_ProfilePagingResponse__SWIG_1(void* rhs) {
    if (!rhs) {
        YlemStandIn_RaiseFailure(13, "ProfilePagingResponse const & is null", "rhs");
        return nullptr;
    }
    return new PagingResponse(*static_cast<PagingResponse*>(rhs));
}
void delete_ProfilePagingResponse(void* page) { delete static_cast<PagingResponse*>(page); }
int32_t ProfilePagingResponse_offset_get(void* page) { return static_cast<PagingResponse*>(page)->offset; }
int32_t ProfilePagingResponse_limit_get(void* page) { return static_cast<PagingResponse*>(page)->limit; }
int32_t ProfilePagingResponse_count_get(void* page) { return static_cast<PagingResponse*>(page)->count; }
int32_t ProfilePagingResponse_total_get(void* page) { return static_cast<PagingResponse*>(page)->total; }
void* ProfilePagingResponse_profiles_get(void* page) { return &static_cast<PagingResponse*>(page)->profiles; }

void* new_StringList__SWIG_0() { return new StringList(); }
void delete_StringList(void* list) { delete static_cast<StringList*>(list); }
void StringList_Add(void* list, const char* value) { static_cast<StringList*>(list)->items.emplace_back(value ? value : ""); }
uint32_t StringList_size(void* list) { return static_cast<uint32_t>(static_cast<StringList*>(list)->items.size()); }
char* StringList_getitemcopy(void* list, int32_t index) {
    auto& items = static_cast<StringList*>(list)->items;
    if (index < 0 || index >= static_cast<int32_t>(items.size())) {
        YlemStandIn_RaiseFailure(14, "index", "index");
        return nullptr;
    }
    return Result(items[static_cast<size_t>(index)]);
}

// ---- Errors ----

int32_t Error_NoError_get() { return 0; }
void* new_Error__SWIG_4(void* rhs) {
    if (!rhs) {
        YlemStandIn_RaiseFailure(13, "Error const & is null", "rhs");
        return nullptr;
    }
    return new Error(*static_cast<Error*>(rhs));
}
void delete_Error(void* error) { delete static_cast<Error*>(error); }
int32_t Error_getCode(void* error) { return static_cast<Error*>(error)->code; }
char* Error_getMessage(void* error) { return Result(static_cast<Error*>(error)->message); }

}  // extern "C"
