#include "social/links/SocialFriendCache.h"

namespace tavor::social {

std::optional<ZinnetFriendInfo> SocialFriendCache::ZinnetFriend(const std::string& userId) const {
    if (userId.empty() || !zinnetFriend) return std::nullopt;
    return zinnetFriend(userId);
}

std::optional<FacebookFriendInfo> SocialFriendCache::FacebookFriend(const std::string& userId) const {
    if (userId.empty() || !facebookFriend) return std::nullopt;
    return facebookFriend(userId);
}

}  // namespace tavor::social
