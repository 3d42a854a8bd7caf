// The social-graph SDK's native stand-in: the C entry points of the account
// and social-graph services, over one scriptable account and friend list,
// answering on a thread of its own. The records' entry points are in
// YlemNativeRecords.cpp.
//
// Index: state and answer thread; friend pages; control; bridges; SDK;
// authentication; social graph.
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

#include "platform/native/YlemNativeRecords.h"

namespace ylem_standin {
std::atomic<int32_t> gLive{0};
}  // namespace ylem_standin

using namespace ylem_standin;

namespace {

using ExceptionCallback = void (*)(const char*);
using ArgumentCallback = void (*)(const char*, const char*);
using StringCallback = char* (*)(const char*);
using LoginCallback = void (*)(int32_t, const char*, void*, void*, intptr_t);
using ErrorCallback = void (*)(int32_t, void*, intptr_t);
using ObjectCallback = void (*)(int32_t, void*, void*, intptr_t);

// Codes the stand-in answers with.
constexpr int32_t kMissingAccessToken = -4100;    // messenger login
constexpr int32_t kGraphNoData = -1041;           // social graph
constexpr int32_t kInvalidAccessToken = -3857;    // API transport

struct PageScript {
    int32_t offset, limit, count, total;
};

struct State {
    std::mutex lock;
    ExceptionCallback exceptions[11] = {};
    ArgumentCallback argumentExceptions[3] = {};
    std::atomic<StringCallback> makeString{nullptr};
    std::atomic<bool> noInstance{false};
    bool initialized = false;
    bool loggedIn = false;
    std::string accountId = "zinnet-player";
    std::string accessToken = "zinnet-token";
    std::string identityId;
    std::vector<std::string> permissions;
    int32_t gameFriends = 0, nonGameFriends = 0;
    std::map<std::string, int32_t> failNext;
    std::deque<PageScript> pageScripts;
    std::atomic<bool> deliverTwice{false};
    std::vector<std::string> requests;
    std::map<std::string, int64_t> contexts;  // the last context of each operation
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

void NoteContext(const std::string& operation, intptr_t context) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().contexts[operation] = static_cast<int64_t>(context);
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

bool LoggedIn() {
    std::lock_guard<std::mutex> lock(S().lock);
    return S().loggedIn;
}

Profile MakeFriend(bool game, int32_t n) {
    Profile p;
    const std::string id = (game ? "g" : "n") + std::to_string(n);
    p.identityId = id;
    p.displayName = (game ? "Game friend " : "Friend ") + std::to_string(n);
    p.pictureUrl = "https://zinnet.test/" + id + ".png";
    return p;
}

Profile AccountProfile(const std::string& id) {
    Profile p;
    p.identityId = id;
    p.displayName = "Zinnet player";
    p.pictureUrl = "https://zinnet.test/" + id + ".png";
    return p;
}

// The profile of a friend id ("g<n>", "n<n>") or of the account, if known.
bool FindProfile(const std::string& id, bool gameOnly, Profile& out) {
    std::lock_guard<std::mutex> lock(S().lock);
    const State& s = S();
    if (!gameOnly && s.loggedIn && id == s.identityId) {
        out = AccountProfile(id);
        return true;
    }
    if (id.size() < 2 || (id[0] != 'g' && id[0] != 'n') || (gameOnly && id[0] != 'g')) return false;
    char* end = nullptr;
    const long n = std::strtol(id.c_str() + 1, &end, 10);
    if (*end != '\0' || n < 0 || std::to_string(n) != id.substr(1)) return false;
    if (n >= (id[0] == 'g' ? s.gameFriends : s.nonGameFriends)) return false;
    out = MakeFriend(id[0] == 'g', static_cast<int32_t>(n));
    return true;
}

// ---- Friend pages ----

// Fills a page of `all` at (offset, limit), or as the next script says.
template <class Item, class PageT>
void FillPage(const std::vector<Item>& all, int32_t offset, int32_t limit, std::vector<Item>& items, PageT& page) {
    const auto total = static_cast<int32_t>(all.size());
    page.offset = offset;
    page.limit = limit;
    page.total = total;
    for (int64_t i = offset; i >= 0 && i < total && i < static_cast<int64_t>(offset) + limit; ++i) {
        items.push_back(all[static_cast<size_t>(i)]);
    }
    PageScript script{};
    bool scripted = false;
    {
        std::lock_guard<std::mutex> lock(S().lock);
        if (!S().pageScripts.empty()) {
            script = S().pageScripts.front();
            S().pageScripts.pop_front();
            scripted = true;
        }
    }
    if (scripted) {
        page.offset = script.offset;
        page.limit = script.limit;
        page.total = script.total;
        items.clear();
        for (int32_t i = 0; i < script.count && i < total; ++i) items.push_back(all[static_cast<size_t>(i)]);
        page.count = script.count;
    } else {
        page.count = static_cast<int32_t>(items.size());
    }
}

std::vector<Profile> FriendsOf(const std::string& which) {
    int32_t games, others;
    {
        std::lock_guard<std::mutex> lock(S().lock);
        games = S().gameFriends;
        others = S().nonGameFriends;
    }
    std::vector<Profile> all;
    if (which != "getNonGameFriends") {
        for (int32_t n = 0; n < games; ++n) all.push_back(MakeFriend(true, n));
    }
    if (which != "getGameFriends") {
        for (int32_t n = 0; n < others; ++n) all.push_back(MakeFriend(false, n));
    }
    return all;
}

// A failure answer, delivered `Times()` over.
void AnswerFailure(ObjectCallback callback, int32_t code, intptr_t context) {
    Error* error = MakeError(code);
    for (int i = 0; i < Times(); ++i) callback(0, nullptr, error, context);
    delete error;
}

void AnswerPage(const char* operation, ObjectCallback callback, int32_t offset, int32_t limit, intptr_t context) {
    Record(std::string(operation) + " " + std::to_string(offset) + " " + std::to_string(limit));
    NoteContext(operation, context);
    const int32_t failure = TakeFailure(operation);
    const std::string which = operation;
    Post([=] {
        if (failure != 0) return AnswerFailure(callback, failure, context);
        auto* page = new PagingResponse();
        FillPage(FriendsOf(which), offset, limit, page->profiles.items, *page);
        for (int i = 0; i < Times(); ++i) callback(1, page, nullptr, context);
        delete page;
    });
}

void AnswerIdPage(ObjectCallback callback, int32_t offset, int32_t limit, intptr_t context) {
    Record("getGameFriendIdentityIds " + std::to_string(offset) + " " + std::to_string(limit));
    NoteContext("getGameFriendIdentityIds", context);
    const int32_t failure = TakeFailure("getGameFriendIdentityIds");
    Post([=] {
        if (failure != 0) return AnswerFailure(callback, failure, context);
        std::vector<std::string> ids;
        for (const Profile& p : FriendsOf("getGameFriends")) ids.push_back(p.identityId);
        auto* page = new IdentityIdPagingResponse();
        FillPage(ids, offset, limit, page->identityIds.items, *page);
        for (int i = 0; i < Times(); ++i) callback(1, page, nullptr, context);
        delete page;
    });
}

// The known profiles of the ids, in the order asked; none known fails.
void AnswerProfiles(const char* operation, void* idList, bool gameOnly, ObjectCallback callback, intptr_t context) {
    if (!idList) return Raise(13, "StringList const & is null", "identityIdList");
    const std::vector<std::string> ids = static_cast<StringList*>(idList)->items;
    std::string request = operation;
    for (const auto& id : ids) request += " " + id;
    Record(request);
    NoteContext(operation, context);
    const int32_t failure = TakeFailure(operation);
    Post([=] {
        if (failure != 0) return AnswerFailure(callback, failure, context);
        auto* list = new ProfileList();
        for (const auto& id : ids) {
            Profile p;
            if (FindProfile(id, gameOnly, p)) list->items.push_back(p);
        }
        if (list->items.empty()) {
            delete list;
            return AnswerFailure(callback, kGraphNoData, context);
        }
        for (int i = 0; i < Times(); ++i) callback(1, list, nullptr, context);
        delete list;
    });
}

// An answer with only an error record (or none on success).
void AnswerEvent(int32_t failure, ErrorCallback callback, intptr_t context) {
    Post([=] {
        Error* error = MakeError(failure);
        for (int i = 0; i < Times(); ++i) callback(failure == 0 ? 1 : 0, error, context);
        delete error;
    });
}

}  // namespace

namespace ylem_standin {

void Raise(int32_t kind, const char* message, const char* paramName) {
    YlemStandIn_RaiseFailure(kind, message, paramName);
}

char* Result(const std::string& text) {
    StringCallback make = S().makeString.load();
    if (make) return make(text.c_str());
    return strdup(text.c_str());
}

Error* MakeError(int32_t code) {
    if (code == 0) return nullptr;
    auto* error = new Error();
    error->code = code;
    error->name = "StandInError";
    error->message = "stand-in failure " + std::to_string(code);
    return error;
}

}  // namespace ylem_standin

extern "C" {

// ---- Control ----

void YlemStandIn_Reset() {
    YlemStandIn_RunPending();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.lock);
    s.noInstance = false;
    s.initialized = false;
    s.loggedIn = false;
    s.accountId = "zinnet-player";
    s.accessToken = "zinnet-token";
    s.identityId.clear();
    s.permissions.clear();
    s.gameFriends = s.nonGameFriends = 0;
    s.failNext.clear();
    s.pageScripts.clear();
    s.deliverTwice = false;
    s.requests.clear();
    s.contexts.clear();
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
    ExceptionCallback plain = nullptr;
    ArgumentCallback argument = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.lock);
        if (kind >= 1 && kind <= 11) plain = s.exceptions[kind - 1];
        if (kind >= 12 && kind <= 14) argument = s.argumentExceptions[kind - 12];
    }
    if (plain) plain(message);
    if (argument) argument(message, paramName);
}

uint64_t YlemStandIn_AnswerThread() { return S().answerThread.load(); }

int64_t YlemStandIn_LastContext(const char* operation) {
    std::lock_guard<std::mutex> lock(S().lock);
    auto it = S().contexts.find(operation ? operation : "");
    return it == S().contexts.end() ? -1 : it->second;
}

int32_t YlemStandIn_IsInitialized() {
    std::lock_guard<std::mutex> lock(S().lock);
    return S().initialized ? 1 : 0;
}

// ---- Bridges ----

void SWIGRegisterExceptionCallbacks_Ylem(ExceptionCallback application, ExceptionCallback arithmetic,
                                         ExceptionCallback divideByZero, ExceptionCallback indexOutOfRange,
                                         ExceptionCallback invalidCast, ExceptionCallback invalidOperation,
                                         ExceptionCallback io, ExceptionCallback nullReference,
                                         ExceptionCallback outOfMemory, ExceptionCallback overflow,
                                         ExceptionCallback system) {
    ExceptionCallback all[11] = {application, arithmetic,    divideByZero, indexOutOfRange, invalidCast, invalidOperation,
                                 io,          nullReference, outOfMemory,  overflow,        system};
    std::lock_guard<std::mutex> lock(S().lock);
    for (int i = 0; i < 11; ++i) S().exceptions[i] = all[i];
}

void SWIGRegisterExceptionArgumentCallbacks_Ylem(ArgumentCallback argument, ArgumentCallback argumentNull,
                                                 ArgumentCallback argumentOutOfRange) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().argumentExceptions[0] = argument;
    S().argumentExceptions[1] = argumentNull;
    S().argumentExceptions[2] = argumentOutOfRange;
}

void SWIGRegisterStringCallback_Ylem(StringCallback callback) { S().makeString = callback; }

// ---- SDK ----

void* YlemSDK_getInstance() { return S().noInstance ? nullptr : &sdkInstance; }
const char* YlemSDK_getVersionString() { return "stand-in 1.0"; }

void YlemSDK__initialize(void* sdk, void* configuration) {
    (void)sdk;
    if (configuration == nullptr) return Raise(13, "YlemConfiguration const & is null", "configuration");
    std::lock_guard<std::mutex> lock(S().lock);
    S().initialized = true;
}

void YlemSDK_shutdown(void*) {
    std::lock_guard<std::mutex> lock(S().lock);
    S().initialized = false;
}

void* YlemSDK_getAuthManager(void* sdk) { return sdk ? &authManager : nullptr; }
void* YlemSDK_getGraphService(void* sdk) { return sdk ? &graphService : nullptr; }

// ---- Authentication ----

int32_t AuthManager_isLoggedIn(void*) { return LoggedIn() ? 1 : 0; }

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
    credentials->permissions.items = S().permissions;
    return credentials;
}

}  // extern "C"

namespace {

// Signs in to the account (with `token` as its access token when given).
void AnswerLogin(LoginCallback callback, intptr_t context, std::vector<std::string> permissions,
                 const std::string* token) {
    NoteContext("login", context);
    const int32_t failure = TakeFailure("login");
    const bool haveToken = token != nullptr;
    const std::string given = token ? *token : "";
    Post([=] {
        int32_t code = failure;
        if (code == 0 && haveToken && given.empty()) code = kMissingAccessToken;
        if (code != 0) {
            Error* error = MakeError(code);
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
            if (haveToken) S().accessToken = given;
            S().permissions = permissions.empty() ? std::vector<std::string>{"profile"} : permissions;
            id = S().identityId;
            credentials->accessToken = S().accessToken;
            credentials->permissions.items = S().permissions;
        }
        for (int i = 0; i < Times(); ++i) callback(1, id.c_str(), credentials, nullptr, context);
        delete credentials;
    });
}

void AnswerToken(const char* operation, ObjectCallback callback, intptr_t context) {
    Record(operation);
    NoteContext(operation, context);
    const int32_t failure = TakeFailure(operation);
    Post([=] {
        Error* error = MakeError(failure);
        Credentials* credentials = nullptr;
        if (failure == 0) {
            credentials = new Credentials();
            std::lock_guard<std::mutex> lock(S().lock);
            credentials->accessToken = S().accessToken;
            credentials->permissions.items = S().permissions;
        }
        for (int i = 0; i < Times(); ++i) callback(failure == 0 ? 1 : 0, credentials, error, context);
        delete credentials;
        delete error;
    });
}

}  // namespace

extern "C" {

void AuthManager__login__SWIG_0(void*, LoginCallback callback, intptr_t context) {
    Record("login");
    AnswerLogin(callback, context, {}, nullptr);
}

void AuthManager__login__SWIG_1(void*, void* permissions, LoginCallback callback, intptr_t context) {
    std::vector<std::string> asked;
    if (permissions) asked = static_cast<StringList*>(permissions)->items;
    std::string request = "login permissions";
    for (const auto& p : asked) request += " " + p;
    Record(request);
    AnswerLogin(callback, context, asked, nullptr);
}

// The tokens are not recorded: the request log shows only that they came.
void AuthManager__login__SWIG_2(void*, const char* token, const char* refreshToken, LoginCallback callback,
                                intptr_t context) {
    if (!token) return Raise(13, "zinnetToken is null", "zinnetToken");
    if (!refreshToken) return Raise(13, "zinnetRefreshToken is null", "zinnetRefreshToken");
    Record("login tokens");
    const std::string given = token;
    AnswerLogin(callback, context, {}, &given);
}

void AuthManager__logout(void*, ErrorCallback callback, intptr_t context) {
    Record("logout");
    NoteContext("logout", context);
    const int32_t failure = TakeFailure("logout");
    Post([=] {
        if (failure == 0) {
            std::lock_guard<std::mutex> lock(S().lock);
            S().loggedIn = false;
            S().identityId.clear();
            S().permissions.clear();
        }
        Error* error = MakeError(failure);
        for (int i = 0; i < Times(); ++i) callback(failure == 0 ? 1 : 0, error, context);
        delete error;
    });
}

void AuthManager__refreshToken(void*, ObjectCallback callback, intptr_t context) {
    AnswerToken("refreshToken", callback, context);
}
void AuthManager__verifyToken(void*, ObjectCallback callback, intptr_t context) {
    AnswerToken("verifyToken", callback, context);
}

// ---- Social graph ----

void GraphService__getProfile(void*, ObjectCallback callback, intptr_t context) {
    Record("getProfile");
    NoteContext("getProfile", context);
    const int32_t failure = TakeFailure("getProfile");
    Post([=] {
        std::string id;
        bool in = false;
        {
            std::lock_guard<std::mutex> lock(S().lock);
            in = S().loggedIn;
            id = S().identityId;
        }
        const int32_t code = failure != 0 ? failure : (in ? 0 : kInvalidAccessToken);
        if (code != 0) return AnswerFailure(callback, code, context);
        auto* profile = new Profile(AccountProfile(id));
        for (int i = 0; i < Times(); ++i) callback(1, profile, nullptr, context);
        delete profile;
    });
}

void GraphService__getProfiles(void*, void* ids, ObjectCallback callback, intptr_t context) {
    AnswerProfiles("getProfiles", ids, false, callback, context);
}
void GraphService__getGameFriends__SWIG_0(void*, void* ids, ObjectCallback callback, intptr_t context) {
    AnswerProfiles("getGameFriendsById", ids, true, callback, context);
}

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
void GraphService__getGameFriendIdentityIds(void*, ObjectCallback callback, int32_t offset, int32_t limit,
                                            intptr_t context) {
    AnswerIdPage(callback, offset, limit, context);
}

void GraphService__sendMessage(void*, const char* payload, void* receivers, ErrorCallback callback,
                               intptr_t context) {
    if (!payload) return Raise(13, "payload is null", "payload");
    std::string request = std::string("sendMessage ") + payload;
    if (receivers) {
        for (const auto& r : static_cast<StringList*>(receivers)->items) request += " " + r;
    }
    Record(request);
    NoteContext("sendMessage", context);
    AnswerEvent(TakeFailure("sendMessage"), callback, context);
}

void GraphService__deliverMissionSticker(void*, const char* packageId, const char* receiver, ErrorCallback callback,
                                         intptr_t context) {
    if (!packageId) return Raise(13, "packageId is null", "packageId");
    if (!receiver) return Raise(13, "receiver is null", "receiver");
    Record(std::string("deliverMissionSticker ") + packageId + " " + receiver);
    NoteContext("deliverMissionSticker", context);
    int32_t failure = TakeFailure("deliverMissionSticker");
    Profile p;
    if (failure == 0 && !FindProfile(receiver, true, p)) failure = kGraphNoData;
    AnswerEvent(failure, callback, context);
}

}  // extern "C"
