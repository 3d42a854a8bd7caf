#pragma once
// The rank records of the leaderboards, each filled once from its wire
// record and read by the lists afterwards (only `isCooldownSendingHeart` is
// changed later, once a heart was sent). A friend's social name and picture
// come from the local friend cache of the friendship's network; both stay
// empty for a game friend and for a friend the cache does not hold.
//
// Main thread only (the caches are).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Rank.pb.h"
#include "app/play/UserData.h"
#include "proto/messages/WireMaps.h"
#include "social/links/SocialFriendCache.h"

namespace tavor::social {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct SingleFriendRankInfo {
    SingleFriendRankInfo() = default;
    SingleFriendRankInfo(const proto::SingleFriendRankData& data, const SocialFriendCache& cache);

    std::int64_t userNo = 0;
    std::string nickname;
    std::string thumbnail;
    std::optional<proto::UserBadgeData> badge;
    FriendshipType friendship = FriendshipType::NONE;
    std::string snsUserId;
    std::string snsNickname;
    std::string snsProfileImageUrl;
    bool isCooldownSendingHeart = false;
    std::int32_t totalStarCount = 0;
    std::int32_t currentStage = 0;
    bool isRankJump = false;
    bool isMultipleFriendship = false;
};

struct MultiUserRankInfo {
    MultiUserRankInfo() = default;
    explicit MultiUserRankInfo(const proto::MultiUserRankData& data);

    std::int64_t userNo = 0;
    std::string nickname;
    std::string thumbnail;
    std::optional<proto::UserBadgeData> badge;
    std::int64_t mmrPoints = 0;
    std::int32_t leagueGrade = 0;
};

struct MultiFriendRankInfo : MultiUserRankInfo {
    MultiFriendRankInfo() = default;
    MultiFriendRankInfo(const proto::MultiFriendRankData& data, const SocialFriendCache& cache);

    FriendshipType friendship = FriendshipType::NONE;
    std::string snsUserId;
    std::string snsNickname;
    std::string snsProfileImageUrl;
    bool isLeagueUpgrade = false;
};

// A board: rank -> record, in the order the entries came off the wire.
template <class Record>
using RankMap = std::vector<WireMapEntry<std::int32_t, Record>>;

}  // namespace tavor::social
