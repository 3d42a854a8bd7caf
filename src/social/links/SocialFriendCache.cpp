/*
 * Fills a record of callbacks from the two adapter singletons and guards the friend lookups
 * against empty ids and unset callbacks.
 */
#include "social/links/SocialFriendCache.h"

#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"

namespace tavor::social {

std::optional<ZinnetFriendInfo> SocialFriendCache::ZinnetFriend(const std::string& userId) const {
    // Calling an empty std::function throws, so a cache with one adapter filled in, as
    // SocialZinnet::Cache() builds, has to stop here.
    if (userId.empty() || !zinnetFriend) return std::nullopt;
    return zinnetFriend(userId);
}

std::optional<FacebookFriendInfo> SocialFriendCache::FacebookFriend(const std::string& userId) const {
    if (userId.empty() || !facebookFriend) return std::nullopt;
    return facebookFriend(userId);
}

SocialFriendCache AdapterFriendCache() {
    SocialFriendCache cache;
    // Inst() runs inside the lambdas, so building the cache touches neither adapter.
    cache.isZinnetLoggedIn = [] { return SocialZinnet::Inst().IsLoggedIn(); };
    cache.isFacebookLoggedIn = [] { return SocialFacebook::Inst().IsLoggedIn(); };
    cache.zinnetFriend = [](const std::string& userId) { return SocialZinnet::Inst().GetFriendInfo(userId); };
    cache.facebookFriend = [](const std::string& userId) { return SocialFacebook::Inst().GetFriendInfo(userId); };
    return cache;
}

}  // namespace tavor::social
