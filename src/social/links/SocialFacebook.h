#pragma once
// The Facebook adapter: SDK start-up and app activation, login with the two
// read permissions, logout, the token check, the friend list read once per
// login through the Graph API and cached, friend lookups for the friend
// records, and the heart-request app request. "Linked" is the SDK's
// logged-in user with no logout made since the last login.
//
// Threading: main thread only; the client answers on the main thread in a
// later frame.
//
// Re-entrancy: a second Login, TryGetFriends or VerifyAccessToken while the
// first is unanswered joins it; every waiting caller is answered, in order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "foundation/Singleton.h"
#include "platform/account/FacebookClient.h"
#include "social/links/SocialFriendCache.h"

namespace tavor::social {

class SocialFacebook : public Singleton<SocialFacebook> {
public:
    static constexpr const char* FriendsQuery = "/me/friends?fields=id,name,picture";

    using CodeCallback = std::function<void(ErrorCode)>;
    using FriendsCallback = std::function<void(ErrorCode, const std::vector<FacebookFriendInfo>* list)>;

    SocialFacebook();
    ~SocialFacebook();

    // Before Init; by default a recording client.
    void SetClient(std::shared_ptr<platform::IFacebookClient> client) { _client = std::move(client); }
    platform::IFacebookClient& Client();

    void Init();
    void HandleAppPause(bool paused);
    bool IsLoggedIn();
    std::string UserId();

    void Login(CodeCallback callback);
    void Logout(CodeCallback callback);
    void TryGetFriends(FriendsCallback callback);
    std::optional<FacebookFriendInfo> GetFriendInfo(const std::string& userId) const;
    void VerifyAccessToken(CodeCallback callback);
    void SendMessage(const std::string& userId, const std::string& message);

    // The friends of a Graph answer's first page ("data"); none without it.
    static std::optional<std::vector<FacebookFriendInfo>> ReadFriends(const std::string& rawResult);

    bool bFBInit = false;

private:
    void OnGraphAnswer(const std::string& error, const std::string& rawResult);

    std::shared_ptr<platform::IFacebookClient> _client;
    bool _pendingLogout = false;
    std::vector<CodeCallback> _loginResultAciton;
    std::vector<FriendsCallback> _cachedGetFriendAction;
    std::vector<CodeCallback> _verifyTokenAction;
    std::vector<FacebookFriendInfo> _cachedFriendList;
    bool _getFriendList = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor::social
