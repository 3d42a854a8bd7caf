#pragma once
// The client's door to the four leaderboards: each operation goes through
// the leaderboard requests (RankingRequests), whose boards it turns into the
// client's `Error` value and rank records. The rank of an entry is the key
// the server sends it under; the records keep the wire order.
//
// - no reply, or one that does not read: INVALID_RESPONSE (3), zeros, no map;
// - a reply with an error: that code, zeros, no map, whatever else it holds;
// - a friends board holding only the player: NONE, zeros, no list, no map.
//
// The friend store's leaderboard cache takes the same boards as they come
// off the wire (`LoadSingleFriendsBoard`, `LoadMultiFriendsBoard`).
//
// Threading and re-entrancy: main thread only; answers come from the request
// API's pump, never before a call returns. The requests must outlive this
// object.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/Error.h"
#include "app/stores/GlobalFriend.h"
#include "session/social/RankingRequests.h"
#include "social/friends/FriendInfo.h"
#include "social/links/SocialFriendCache.h"
#include "social/ranking/RankInfo.h"

namespace tavor::social {

class RankingManager {
public:
    static constexpr std::int32_t MultiLeaderboardPage = 0;
    static constexpr std::int32_t MultiLeaderboardSize = kMultiUserBoardSize;

    using MultiLeaderboardResult =
        std::function<void(const Error& error, std::int32_t totalCount, const RankMap<MultiUserRankInfo>* leaderboard)>;
    using SingleFriendsLeaderboardResult =
        std::function<void(const Error& error, std::int32_t myRank, std::int32_t totalCount,
                           const std::vector<FriendInfo>* notableFriends,
                           const RankMap<SingleFriendRankInfo>* leaderboard)>;
    using MultiFriendsLeaderboardResult =
        std::function<void(const Error& error, std::int32_t myRank, std::int32_t totalCount,
                           const RankMap<MultiFriendRankInfo>* leaderboard)>;

    // `social`: the friend caches that complete the records.
    RankingManager(RankingRequests& requests, SocialFriendCache social);

    void LoadGlobalLeaderboard(MultiLeaderboardResult result);
    void LoadRegionLeaderboard(MultiLeaderboardResult result);
    void LoadSingleFriendsLeaderboard(std::int32_t page, std::int32_t size, SingleFriendsLeaderboardResult result);
    void LoadMultiFriendsLeaderboard(std::int32_t page, std::int32_t size, MultiFriendsLeaderboardResult result);

    // The friends boards as read off the wire, for the friend store's cache.
    void LoadSingleFriendsBoard(std::int32_t page, std::int32_t size,
                                RankingRequests::OnBoard<SingleFriendsBoard> done);
    void LoadMultiFriendsBoard(std::int32_t page, std::int32_t size, RankingRequests::OnBoard<MultiFriendsBoard> done);

private:
    RankingRequests& _requests;
    SocialFriendCache _social;
};

// Fills the friend store's two leaderboard services from the manager that
// `manager` gives at the moment of asking (none: INVALID_RESPONSE), with the
// page and size the store asks for.
void SetFriendLeaderboards(GlobalFriend::Services& friends, std::function<RankingManager*()> manager);

}  // namespace tavor::social
