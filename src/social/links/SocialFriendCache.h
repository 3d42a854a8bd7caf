#pragma once
// What the friend records read of the two social adapters: whether each
// account is linked, and the friends each has cached. Lookups never ask the
// network; an empty id or an id not cached gives nothing.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace tavor::social {

// A messenger friend who plays the game.
struct ZinnetFriendInfo {
    std::string UserId;
    std::string NickName;
    std::string ProfileUrl;
};

struct FacebookFriendInfo {
    std::string UserId;
    std::string NickName;
    std::string ProfileUrl;
};

struct SocialFriendCache {
    // Unset members read as logged out and as an empty cache.
    std::function<bool()> isZinnetLoggedIn;
    std::function<bool()> isFacebookLoggedIn;
    std::function<std::optional<ZinnetFriendInfo>(const std::string& userId)> zinnetFriend;
    std::function<std::optional<FacebookFriendInfo>(const std::string& userId)> facebookFriend;

    bool ZinnetLoggedIn() const { return isZinnetLoggedIn && isZinnetLoggedIn(); }
    bool FacebookLoggedIn() const { return isFacebookLoggedIn && isFacebookLoggedIn(); }
    std::optional<ZinnetFriendInfo> ZinnetFriend(const std::string& userId) const;
    std::optional<FacebookFriendInfo> FacebookFriend(const std::string& userId) const;
};

// The cache over the two adapters (SocialZinnet, SocialFacebook) as they
// stand at each call.
SocialFriendCache AdapterFriendCache();

}  // namespace tavor::social
