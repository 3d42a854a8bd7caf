/*
 * Turns the Facebook client's answers into error codes and a cached friend list. Login, friend
 * query and token check share one pattern: the caller is queued, only the first in the queue
 * starts the client call, and the answer empties the queue through AnswerAll. Logout drops the
 * cached friends, so the next login reads them again. Client callbacks hold a weak pointer to
 * _alive and do nothing once this object is destroyed.
 */
#include "social/links/SocialFacebook.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/WallClock.h"
#include "social/links/LinkDate.h"

namespace tavor::social {
namespace {

// A missing key or a value that is not a string gives an empty string, where a direct get would
// throw.
std::string Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empties the queue before the first callback runs. A callback that asks again therefore finds an
// empty queue and starts a new client call; otherwise it would join one that has already been
// answered and wait for nothing.
template <class Callback, class... Args>
void AnswerAll(std::vector<Callback>& waiting, const Args&... args) {
    std::vector<Callback> callers = std::move(waiting);
    waiting.clear();
    for (auto& cb : callers) {
        if (cb) cb(args...);
    }
}

}  // namespace

SocialFacebook::SocialFacebook() = default;
SocialFacebook::~SocialFacebook() { *_alive = false; }

// Makes the default client on first use, so callers never meet a null client. Setting another one
// later would leave this one's start-up behind.
platform::IFacebookClient& SocialFacebook::Client() {
    if (!_client) _client = std::make_shared<platform::RecordingFacebookClient>();
    return *_client;
}

// bFBInit turns true only when the client is ready, at once or in its callback. HandleAppPause
// relies on that to stay out of a start-up under way.
void SocialFacebook::Init() {
    bFBInit = false;
    if (Client().IsInitialized()) {
        bFBInit = true;
        Client().ActivateApp();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    Client().Init(
        [this, alive] {
            if (alive.expired()) return;
            bFBInit = true;
            if (Client().IsInitialized()) Client().ActivateApp();
        },
        [](bool) {});
}

void SocialFacebook::HandleAppPause(bool paused) {
    // Only a resume after a finished Init counts. Before that, Init's own callback activates the
    // app.
    if (paused || !bFBInit) return;
    if (Client().IsInitialized()) {
        Client().ActivateApp();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    Client().Init(
        [this, alive] {
            if (!alive.expired()) Client().ActivateApp();
        },
        [](bool) {});
}

bool SocialFacebook::IsLoggedIn() { return Client().IsLoggedIn() && !_pendingLogout; }

std::string SocialFacebook::UserId() {
    if (!Client().IsLoggedIn()) return {};
    auto token = Client().CurrentAccessToken();
    return token ? token->userId : std::string();
}

void SocialFacebook::Login(CodeCallback callback) {
    _pendingLogout = false;
    // Queued before the size is tested: a size of 1 means this caller starts the login, 2 or more
    // that it joins one.
    _loginResultAciton.push_back(std::move(callback));
    if (_loginResultAciton.size() > 1) return;  // joins the login under way
    std::weak_ptr<bool> alive = _alive;
    Client().LogInWithReadPermissions({"public_profile", "user_friends"},
                                      [this, alive](const platform::FacebookLoginResult& result) {
                                          if (alive.expired()) return;
                                          ErrorCode code = ErrorCode::NONE;
                                          // The client's login state decides, not the result's
                                          // fields; `cancelled` only picks the error code when no
                                          // user is logged in.
                                          if (Client().IsLoggedIn()) {
                                              AdvancedPlayerPrefs::SetString(PrefKeys::FBLinkDate, LocalDateText());
                                          } else {
                                              code = result.cancelled ? ErrorCode::USER_CANCELED : ErrorCode::UNKNOWN;
                                          }
                                          AnswerAll(_loginResultAciton, code);
                                      });
}

void SocialFacebook::Logout(CodeCallback callback) {
    if (!Client().IsLoggedIn()) return;
    Client().LogOut();
    // Makes IsLoggedIn false at once, whatever the client still reports, until the next Login
    // clears it.
    _pendingLogout = true;
    _getFriendList = false;
    _cachedFriendList.clear();
    if (callback) callback(ErrorCode::NONE);
}

// Answers at once when not logged in or when the list is cached; otherwise the callback waits for
// the Graph answer.
void SocialFacebook::TryGetFriends(FriendsCallback callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(ErrorCode::FB_NOT_LOGGED_IN, nullptr);
        return;
    }
    if (_getFriendList) {
        if (callback) callback(ErrorCode::NONE, &_cachedFriendList);
        return;
    }
    _cachedGetFriendAction.push_back(std::move(callback));
    if (_cachedGetFriendAction.size() > 1) return;  // joins the query under way
    _cachedFriendList.clear();
    std::weak_ptr<bool> alive = _alive;
    Client().GraphGet(FriendsQuery, [this, alive](const std::string& error, const std::string& rawResult) {
        if (!alive.expired()) OnGraphAnswer(error, rawResult);
    });
}

std::optional<std::vector<FacebookFriendInfo>> SocialFacebook::ReadFriends(const std::string& rawResult) {
    // Parsing with exceptions off gives a discarded value for bad JSON, which fails the object
    // test below. No value means an unreadable answer, while an empty list means a readable one
    // without friends.
    const nlohmann::json answer = nlohmann::json::parse(rawResult, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_array()) return std::nullopt;
    std::vector<FacebookFriendInfo> friends;
    for (const auto& entry : *data) {
        if (!entry.is_object()) continue;
        std::string picture;
        auto pic = entry.find("picture");
        // The address sits two levels down, as in {"picture":{"data":{"url":"u"}}}. If a level is
        // missing, the picture stays empty and the friend is kept.
        if (pic != entry.end() && pic->is_object()) {
            auto picData = pic->find("data");
            if (picData != pic->end() && picData->is_object()) picture = Text(*picData, "url");
        }
        friends.push_back({Text(entry, "id"), Text(entry, "name"), picture});
    }
    return friends;
}

// The cache counts as filled only when the answer could be read. An unreadable answer without an
// error gives NONE and an empty list, and the next TryGetFriends asks again.
void SocialFacebook::OnGraphAnswer(const std::string& error, const std::string& rawResult) {
    _cachedFriendList.clear();
    _getFriendList = false;
    ErrorCode code = ErrorCode::UNKNOWN;
    if (error.empty()) {
        if (auto friends = ReadFriends(rawResult)) {
            _cachedFriendList = std::move(*friends);
            _getFriendList = true;
        }
        code = ErrorCode::NONE;
    }
    // Callers get a copy, because a callback may log out and clear the cache while others still
    // wait for the list.
    const std::vector<FacebookFriendInfo> snapshot = _cachedFriendList;
    AnswerAll(_cachedGetFriendAction, code, &snapshot);
}

// Searches the cache only and never asks the client, so it finds nobody before TryGetFriends has
// succeeded. The empty id is refused because an entry without an id is cached with an empty one.
std::optional<FacebookFriendInfo> SocialFacebook::GetFriendInfo(const std::string& userId) const {
    if (userId.empty()) return std::nullopt;
    for (const auto& info : _cachedFriendList) {
        if (info.UserId == userId) return info;
    }
    return std::nullopt;
}

void SocialFacebook::VerifyAccessToken(CodeCallback callback) {
    if (!IsLoggedIn()) {
        _verifyTokenAction.push_back(std::move(callback));
        AnswerAll(_verifyTokenAction, ErrorCode::FB_NOT_LOGGED_IN);
        return;
    }
    _verifyTokenAction.push_back(std::move(callback));
    if (_verifyTokenAction.size() > 1) return;  // joins the check under way
    std::weak_ptr<bool> alive = _alive;
    Client().RefreshCurrentAccessToken([this, alive](std::optional<platform::FacebookAccessToken> token) {
        if (alive.expired()) return;
        // The login is tested again because a logout may have come between the request and its
        // answer.
        const bool valid = token && !token->tokenString.empty() && IsLoggedIn();
        AnswerAll(_verifyTokenAction, valid ? ErrorCode::NONE : ErrorCode::TOKEN_NOT_VALIDATED);
    });
}

// Without a login the message is dropped, and the caller is not told.
void SocialFacebook::SendMessage(const std::string& userId, const std::string& message) {
    if (!IsLoggedIn()) return;
    Client().AppRequest(message, {userId});
}

}  // namespace tavor::social
