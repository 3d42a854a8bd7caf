#pragma once
// The friend records built from the game server's friend messages: the
// game's own fields, completed with the friend's name and picture on the
// social network of the friendship when that network's adapter has the
// friend cached. Filled once by the constructor, read afterwards; they never
// ask the network.
//
// Main thread only (the adapters' caches are).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Friends.pb.h"
#include "User.pb.h"
#include "app/play/UserData.h"
#include "session/account/ProfileInfo.h"
#include "social/links/SocialFriendCache.h"

namespace tavor::social {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct FriendInfo {
    FriendInfo() = default;
    FriendInfo(const proto::FriendData& data, const SocialFriendCache& cache);

    std::int64_t userNo = 0;
    std::string nickname;
    std::string thumbnail;
    FriendshipType friendship = FriendshipType::NONE;
    std::string snsUserId;
    std::string snsNickname;
    std::string snsProfileImageUrl;
};

struct SnsFriendInfo : FriendInfo {
    SnsFriendInfo() = default;
    SnsFriendInfo(const proto::SnsFriendData& data, const SocialFriendCache& cache);

    bool isCooldownGiveMeHeart = false;
    // The friendship exists through more than one channel.
    bool isMultipleFriendship = false;
};

struct FriendStageInfo : FriendInfo {
    FriendStageInfo() = default;
    FriendStageInfo(const proto::FriendStageData& data, const SocialFriendCache& cache);

    std::int32_t stage = 0;
    std::int32_t stageSubIndex = 0;
};

// The channels through which the viewer and a profile's player are friends
// (the profile's connections, as ReadProfileRes read them), each with (name,
// picture address) on that network; both empty for GAME and for a friend not
// cached.
struct ProfileFriendships {
    ProfileFriendships() = default;
    ProfileFriendships(const ProfileInfo& profile, const SocialFriendCache& cache);

    std::map<FriendshipType, std::pair<std::string, std::string>> friendshipInfos;
    std::string zinnetUserId;
};

}  // namespace tavor::social
