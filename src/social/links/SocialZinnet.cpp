/*
 * Wraps the SDK's auth manager and graph service, turning their callbacks into game error codes
 * and three cached friend lists. A list query goes from TryGet to AskPage to OnPage and back to
 * AskPage until NextPage has no more to ask, then Finish answers the waiting callers. Init must
 * run first; until then the adapter reads as logged out. Two guards cover late answers: the weak
 * copy of _alive tells whether the adapter still exists, and a list's generation tells whether a
 * logout has ended the query.
 */
#include "social/links/SocialZinnet.h"

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "foundation/values/TextFormat.h"
#include "platform/WallClock.h"
#include "social/links/LinkDate.h"
#include "sdk/ylem/YlemPINVOKE.h"
#include "sdk/ylem/YlemProxies.h"

namespace tavor::social {
namespace {

void LogSdkFailure(const char* what, const std::exception& e) {
    engine::Debug::LogError(std::string("social: messenger ") + what + ": " + e.what());
}

// A failed SDK answer never reads as success, even without an error record.
ErrorCode FailureCode(const Ylem::Error* error) {
    if (error && error->Handle()) {
        engine::Debug::Log("social: messenger answer failed: " + Ylem::DescribeErrorCode(error->getCode()));
    }
    // Callers come here after the SDK reported failure, so the NONE that a null record converts to
    // becomes UNKNOWN. Login in turn reports that UNKNOWN as USER_CANCELED.
    const ErrorCode code = SocialZinnet::ConvertErrorCode(error);
    return code == ErrorCode::NONE ? ErrorCode::UNKNOWN : code;
}

// The action runs after the caller has returned, so lambdas passed here capture by value and test
// alive before they use the adapter.
void OnMainThread(std::function<void()> action) { Ylem::GameThreadDispatcher::Dispatcher()->Dispatch(std::move(action)); }

}  // namespace

// One friend page as plain values, read on the SDK's thread.
struct SocialZinnet::Page {
    // OnPage uses the fields below when this is true; a page that failed while being copied
    // arrives with false and no profiles.
    bool ok = false;
    // These are the numbers the answer reports, not the ones AskPage sent. NextPage works out the
    // following request from them.
    std::int32_t offset = 0, limit = 0, count = 0, total = 0;
    std::vector<ZinnetFriendInfo> profiles;
};

SocialZinnet::SocialZinnet() = default;
SocialZinnet::~SocialZinnet() { *_alive = false; }

void SocialZinnet::Init() {
    try {
        // initialize takes a raw pointer to the configuration, so a member owns it and keeps it
        // valid after Init returns.
        _config = std::make_unique<Ylem::YlemConfiguration>(Configuration::ZinnetAppId(), Configuration::ZinnetChannelId());
        std::unique_ptr<Ylem::YlemSDK> sdk = Ylem::YlemSDK::getInstance();
        // Without an instance _auth and _graph stay null, which the other methods read as not
        // linked.
        if (!sdk) {
            engine::Debug::LogError("social: messenger SDK has no instance");
            return;
        }
        sdk->initialize(_config.get());
        _auth = sdk->getAuthManager();
        _graph = sdk->getGraphService();
    } catch (const std::exception& e) {
        LogSdkFailure("SDK unavailable", e);
    }
}

Ylem::AuthManager* SocialZinnet::Auth() const { return _auth.get(); }
Ylem::GraphService* SocialZinnet::Graph() const { return _graph.get(); }

// An SDK exception is logged and read as logged out, so callers such as TryGet and UserId need no
// handling of their own.
bool SocialZinnet::IsLoggedIn() const {
    if (!Auth()) return false;
    try {
        return Auth()->isLoggedIn();
    } catch (const std::exception& e) {
        LogSdkFailure("login state", e);
        return false;
    }
}

// An empty result stands for both the logged-out state and an SDK failure; the log tells them
// apart.
std::string SocialZinnet::UserId() const {
    if (!IsLoggedIn()) return {};
    try {
        return Auth()->getIdentityId();
    } catch (const std::exception& e) {
        LogSdkFailure("identity", e);
        return {};
    }
}

// ---- Login, token, logout ----

void SocialZinnet::Login(CodeCallback callback) {
    // _alive is the one strong reference, so this weak copy expires when the adapter is destroyed.
    // The SDK callbacks test it before they touch this.
    std::weak_ptr<bool> alive = _alive;
    // Serves the paths on which no SDK answer will come. Going through the dispatcher keeps the
    // callback from running inside Login.
    auto fail = [callback](ErrorCode code) {
        if (callback) OnMainThread([callback, code] { callback(code); });
    };
    if (!Auth()) return fail(ErrorCode::USER_CANCELED);
    try {
        Auth()->login([this, alive, callback](bool ok, const std::string&, std::shared_ptr<Ylem::Credentials>,
                                              std::shared_ptr<Ylem::Error> error) {
            if (alive.expired() || !callback) return;
            if (!ok) {
                const ErrorCode code = FailureCode(error.get());
                // A refusal without a known meaning is reported as a cancel; a mapped code such as
                // ZINNET_INVALID_TOKEN passes through unchanged.
                callback(code == ErrorCode::UNKNOWN ? ErrorCode::USER_CANCELED : code);
                return;
            }
            // Success is reported after the token check, not after the login itself: first the
            // check, then the stored link date, then NONE to the caller.
            VerifyPhase([this, alive, callback](ErrorCode code) {
                if (alive.expired()) return;
                // The caller receives the token check's code, whatever the logout answers.
                if (code != ErrorCode::NONE) {
                    // A link whose token fails is no link: sign out again.
                    Logout([callback, code](ErrorCode) { callback(code); });
                    return;
                }
                AdvancedPlayerPrefs::SetString(PrefKeys::ZinnetLinkDate, LocalDateText());
                callback(ErrorCode::NONE);
            });
        });
    } catch (const std::exception& e) {
        LogSdkFailure("login", e);
        fail(ErrorCode::USER_CANCELED);
    }
}

// done is called without a test of _alive, so Login and VerifyAccessToken wrap their callbacks
// with that test themselves. An exception from the SDK reaches done as UNKNOWN through the
// dispatcher.
void SocialZinnet::VerifyPhase(std::function<void(ErrorCode)> done) {
    try {
        Auth()->verifyToken([done](bool ok, std::shared_ptr<Ylem::Credentials>, std::shared_ptr<Ylem::Error> error) {
            done(ok ? ErrorCode::NONE : FailureCode(error.get()));
        });
    } catch (const std::exception& e) {
        LogSdkFailure("token check", e);
        OnMainThread([done] { done(ErrorCode::UNKNOWN); });
    }
}

// Runs two SDK steps in a row, refreshToken and then verifyToken; a failed refresh ends the run
// with its own code. When logged out the callback runs before this method returns.
void SocialZinnet::VerifyAccessToken(CodeCallback callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(ErrorCode::ZINNET_NOT_LOGGED_IN);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    try {
        Auth()->refreshToken([this, alive, callback](bool ok, std::shared_ptr<Ylem::Credentials>,
                                                     std::shared_ptr<Ylem::Error> error) {
            if (alive.expired()) return;
            if (!ok) {
                if (callback) callback(FailureCode(error.get()));
                return;
            }
            VerifyPhase([alive, callback](ErrorCode code) {
                if (!alive.expired() && callback) callback(code);
            });
        });
    } catch (const std::exception& e) {
        LogSdkFailure("token refresh", e);
        if (callback) OnMainThread([callback] { callback(ErrorCode::UNKNOWN); });
    }
}

void SocialZinnet::Logout(CodeCallback callback) {
    // The lists are emptied before the SDK is asked, so the cached friends are gone even when the
    // SDK's logout fails.
    ClearLists();
    if (!Auth()) {
        // With no auth manager there is nothing to sign out of, so this counts as success.
        if (callback) OnMainThread([callback] { callback(ErrorCode::NONE); });
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    try {
        Auth()->logout([this, alive, callback](bool ok, std::shared_ptr<Ylem::Error> error) {
            if (alive.expired() || !callback) return;
            _friends.list.clear();
            _friends.received = false;
            callback(ok ? ErrorCode::NONE : FailureCode(error.get()));
        });
    } catch (const std::exception& e) {
        LogSdkFailure("logout", e);
        if (callback) OnMainThread([callback] { callback(ErrorCode::UNKNOWN); });
    }
}

void SocialZinnet::ClearLists() {
    for (Query query : {Query::Friends, Query::InGame, Query::NonGame}) {
        FriendList& l = ListOf(query);
        l.list.clear();
        l.received = false;
        l.running = false;
        // A query started at generation 3 carries 3 through its pages. After this step the list
        // stands at 4, so OnPage drops the old page even if a new query has already set running
        // again.
        ++l.generation;
        // Callers of a query the logout cut short still get their answer.
        std::vector<FriendsCallback> waiting = std::move(l.waiting);
        // A moved-from vector is valid but its content is unspecified; clear makes it surely
        // empty.
        l.waiting.clear();
        // The answers are posted, not called here, so a callback that starts a new TryGet cannot
        // change a list while this loop resets it.
        for (auto& cb : waiting) {
            if (cb) OnMainThread([cb] { cb(ErrorCode::ZINNET_NOT_LOGGED_IN, nullptr); });
        }
    }
}

// ---- Friend lists ----

SocialZinnet::FriendList& SocialZinnet::ListOf(Query query) {
    switch (query) {
        case Query::Friends:
            return _friends;
        case Query::InGame:
            return _inGame;
        case Query::NonGame:
            break;
    }
    return _nonGame;
}

void SocialZinnet::TryGetFriends(FriendsCallback callback) { TryGet(Query::Friends, std::move(callback)); }
void SocialZinnet::TryGetInGameFriends(FriendsCallback callback) { TryGet(Query::InGame, std::move(callback)); }
void SocialZinnet::TryGetNonGameFriends(FriendsCallback callback) { TryGet(Query::NonGame, std::move(callback)); }

// Answers in one of three ways: inside the call with an error and a null list when logged out,
// inside the call from the cache when the whole list is there, or from Finish when the query ends.
void SocialZinnet::TryGet(Query query, FriendsCallback callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(ErrorCode::ZINNET_NOT_LOGGED_IN, nullptr);
        return;
    }
    FriendList& l = ListOf(query);
    if (l.received) {
        // The pointer leads into the cache itself, which a logout empties; a caller that wants to
        // keep the friends must copy them.
        if (callback) callback(ErrorCode::NONE, &l.list);
        return;
    }
    // Queued before the running test, so the callback is kept whether it joins a query or starts
    // one. An empty callback is queued too and skipped by Finish.
    l.waiting.push_back(std::move(callback));
    if (l.running) return;  // joins the query under way
    // A failed query leaves the pages it had gathered in the list; without this a retry from
    // offset 0 would hold those friends twice.
    l.list.clear();
    l.running = true;
    AskPage(query, l.generation, 0, ReceiveLimit);
}

void SocialZinnet::AskPage(Query query, std::uint64_t generation, std::int32_t offset, std::int32_t limit) {
    std::weak_ptr<bool> alive = _alive;
    // Runs on the SDK's thread: only reads the borrowed answer.
    auto onAnswer = [this, alive, query, generation](bool ok, std::shared_ptr<Ylem::ProfilePagingResponse> response,
                                                     std::shared_ptr<Ylem::Error>) {
        Page page;
        try {
            page.ok = ok && response != nullptr;
            if (page.ok) {
                page.offset = response->offset();
                page.limit = response->limit();
                page.count = response->count();
                page.total = response->total();
                if (auto profiles = response->profiles()) {
                    const std::int32_t n = profiles->Count();
                    for (std::int32_t i = 0; i < n; ++i) {
                        auto p = profiles->getitem(i);
                        page.profiles.push_back({p->getIdentityId(), p->getDisplayName(), p->getPictureUrl()});
                    }
                }
            }
        } catch (const std::exception&) {
            // A page that fails halfway is dropped whole, so OnPage does not append part of it,
            // and the exception does not travel into the SDK's thread.
            page.ok = false;
            page.profiles.clear();
        }
        // this is captured on the SDK's thread but used in the dispatched action alone, after the
        // alive test there.
        OnMainThread([this, alive, query, generation, page = std::move(page)] {
            if (!alive.expired()) OnPage(query, generation, page);
        });
    };
    try {
        Ylem::GraphService* graph = Graph();
        // Thrown to share the catch below, which ends the query. If it just returned, running
        // would stay true and later callers would join a query that has no end.
        if (!graph) throw Ylem::YlemException(Ylem::ExceptionKind::InvalidOperation, "no social graph");
        switch (query) {
            case Query::Friends:
                graph->getFriends(onAnswer, false, offset, limit);
                break;
            case Query::InGame:
                graph->getGameFriends(onAnswer, false, offset, limit);
                break;
            case Query::NonGame:
                graph->getNonGameFriends(onAnswer, false, offset, limit);
                break;
        }
    } catch (const std::exception& e) {
        LogSdkFailure("friend page", e);
        // Posted, so a failure on the first page does not answer the caller inside TryGet. The
        // generation test drops it when a logout has already answered those callers.
        OnMainThread([this, alive, query, generation] {
            if (alive.expired()) return;
            if (ListOf(query).generation == generation) Finish(query, ErrorCode::REQUEST_ERROR);
        });
    }
}

// Runs on the main thread through the dispatcher, which is why the lists need no lock.
void SocialZinnet::OnPage(Query query, std::uint64_t generation, const Page& page) {
    FriendList& l = ListOf(query);
    if (l.generation != generation || !l.running) return;  // a logout came between
    if (!page.ok) {
        l.received = false;
        // The waiting callers get the pages gathered so far along with the error. received stays
        // false, so the next TryGet starts over.
        Finish(query, ErrorCode::REQUEST_ERROR);
        return;
    }
    l.list.insert(l.list.end(), page.profiles.begin(), page.profiles.end());
    const bool more = page.offset + page.limit < page.total;
    // With offset 500, limit 500, total 1200 and count 0, NextPage would give offset 500 + 0 and
    // so ask for the same page again.
    if (more && page.count <= 0) {
        // An answer that moves nothing on would be asked for forever.
        l.received = false;
        Finish(query, ErrorCode::REQUEST_ERROR);
        return;
    }
    if (auto next = NextPage(page.offset, page.limit, page.count, page.total)) {
        AskPage(query, generation, next->offset, next->limit);
        return;
    }
    // Set before Finish, so a callback that calls TryGet again is served from the cache and does
    // not start another query.
    l.received = true;
    Finish(query, ErrorCode::NONE);
}

// For a total of 1200, an answer with offset 0, limit 500 and count 500 leads to offset 500, limit
// 500. The next leads to offset 1000, limit 500, and that answer ends the chain because 1000 + 500
// reaches 1200.
std::optional<SocialZinnet::PageAsk> SocialZinnet::NextPage(std::int32_t offset, std::int32_t limit,
                                                            std::int32_t count, std::int32_t total) {
    if (static_cast<std::int64_t>(offset) + limit >= total) return std::nullopt;
    const std::int64_t rest = static_cast<std::int64_t>(total) - offset - ReceiveLimit;
    // rest is zero or below when the answer's limit was under 500. Offset 0, limit 100, count 100
    // and total 300 give rest -200, so the next request is offset 100, limit 200.
    std::int32_t nextLimit = rest > 0 ? ReceiveLimit : static_cast<std::int32_t>(std::llabs(rest));
    // The formula gives 0 when the answer's offset is exactly 500 short of
    // the total; a page of nothing would stall the chain.
    if (nextLimit <= 0) nextLimit = ReceiveLimit;
    return PageAsk{offset + count, nextLimit};
}

void SocialZinnet::Finish(Query query, ErrorCode code) {
    FriendList& l = ListOf(query);
    // running is cleared and the callers are moved out before the first callback runs, so a
    // callback may call TryGet or Logout without changing the vector being walked.
    l.running = false;
    std::vector<FriendsCallback> waiting = std::move(l.waiting);
    l.waiting.clear();
    // The callbacks read a copy, so one that logs out does not empty the list for those after it.
    // The pointer is good until this method returns.
    const std::vector<ZinnetFriendInfo> snapshot = l.list;
    for (auto& cb : waiting) {
        if (cb) cb(code, &snapshot);
    }
}

// Searches the in-game list alone, so it finds nothing until TryGetInGameFriends has brought a
// page. Friends from pages already received are found while the query still runs.
std::optional<ZinnetFriendInfo> SocialZinnet::GetFriendInfo(const std::string& userId) const {
    if (userId.empty()) return std::nullopt;
    for (const ZinnetFriendInfo& info : _inGame.list) {
        if (info.UserId == userId) return info;
    }
    return std::nullopt;
}

// ---- Messages ----

std::string SocialZinnet::LanguageCode(const std::string& language) {
    // The match is exact: "ja-JP" gives "jp", while a bare "ja" or an empty text falls through to
    // "en".
    if (language == "ja-JP") return "jp";
    if (language == "zh-TW") return "tw";
    return "en";
}

std::string SocialZinnet::MessagePayload(const std::string& templateId) {
    nlohmann::json message = nlohmann::json::object();
    // Going through the JSON library escapes quotes and backslashes in the id, which joined
    // strings would not.
    message["templateId"] = templateId;
    return message.dump();
}

void SocialZinnet::SendMessage_Request(const std::string& userId) {
    // With "zh-TW" the id becomes "message_request_tw"; with no language source set it becomes
    // "message_request_en".
    SendMessage(userId, FormatText(MESSAGE_REQUEST_ID, LanguageCode(_language ? _language() : "")));
}

void SocialZinnet::SendMessage_Present(const std::string& userId) {
    SendMessage(userId, FormatText(MESSAGE_PRESENT_ID, LanguageCode(_language ? _language() : "")));
}

void SocialZinnet::SendMessage(const std::string& userId, const std::string& templateId) {
    // Sending has no result for the caller: an unmet condition returns quietly, and the SDK's
    // answer is ignored.
    if (userId.empty() || !IsLoggedIn() || !Graph()) return;
    try {
        Ylem::StringList receivers;
        receivers.Add(userId);
        Graph()->sendMessage(MessagePayload(templateId), &receivers, [](bool, std::shared_ptr<Ylem::Error>) {});
    } catch (const std::exception& e) {
        LogSdkFailure("message", e);
    }
}

// ---- Errors ----

ErrorCode SocialZinnet::ConvertErrorCode(const Ylem::Error* error) {
    // No record means no error here. A caller that already knows the answer failed has to use
    // FailureCode, or it would read NONE.
    if (!error || !error->Handle()) return ErrorCode::NONE;
    const std::int32_t code = error->getCode();
    if (code == Ylem::Error::NoError()) return ErrorCode::NONE;
    return ConvertErrorCode(code);
}

ErrorCode SocialZinnet::ConvertErrorCode(std::int32_t sdkCode) {
    using Ylem::IdentityError;
    // The number may match no enumerator at all; default takes those together with the codes that
    // have no game counterpart.
    switch (static_cast<IdentityError>(sdkCode)) {
        case IdentityError::AuthInvalidRequestParameterError:
            return ErrorCode::INVALID_PARAMETER;
        case IdentityError::AuthServerInternalError:
            return ErrorCode::INTERNAL_SERVER_ERROR;
        case IdentityError::AuthenticationProviderAccessTokenExpiredError:
        case IdentityError::AuthenticationProviderTokenNotRefreshable:
            return ErrorCode::ZINNET_INVALID_TOKEN;
        case IdentityError::AuthenticationProviderInvalidAccessTokenError:
        case IdentityError::AuthenticationAccessTokenExpiredError:
        case IdentityError::AuthenticationProviderChangeFailedError:
        case IdentityError::AuthorizationAccessTokenPurgedError:
        case IdentityError::AuthorizationInvalidAccessTokenError:
        case IdentityError::AuthorizationAccessTokenExpiredError:
            return ErrorCode::ZINNET_NOT_AUTHENTICATED;
        default:
            return ErrorCode::UNKNOWN;
    }
}

SocialFriendCache SocialZinnet::Cache() const {
    SocialFriendCache cache;
    // The lambdas hold a bare this, so the cache must not be used after the adapter is gone. The
    // Facebook members stay unset and read as logged out.
    cache.isZinnetLoggedIn = [this] { return IsLoggedIn(); };
    cache.zinnetFriend = [this](const std::string& id) { return GetFriendInfo(id); };
    return cache;
}

}  // namespace tavor::social
