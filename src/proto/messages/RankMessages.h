#pragma once
// How the client builds the leaderboard requests and reads their replies:
// - the friends boards keep their entries in the order they came off the
//   wire, each with its key;
// - a friends reply that ranks only the player is an empty board;
// - the versus boards read their rows by place, keys 1 to N in key order,
//   a missing place skipped (never made up);
// - the podium of the global and region boards is the first three places.
//
// Plain functions without state; main thread only like the replies they read.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Rank.pb.h"
#include "proto/messages/WireMaps.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr std::int32_t kSingleFriendsPageSize = 100;
inline constexpr std::int32_t kMultiFriendsBoardSize = 500;
inline constexpr std::int32_t kMultiUserBoardSize = 100;

// The social networks the player is logged in to at the moment of a request.
struct RankSocialLogins {
    bool zinnet = false;
    bool facebook = false;
};

proto::SingleFriendsLeaderboardReq SingleFriendsLeaderboardRequest(RankSocialLogins logins, std::int32_t page,
                                                                   std::int32_t size = kSingleFriendsPageSize);
proto::MultiFriendsLeaderboardReq MultiFriendsLeaderboardRequest(RankSocialLogins logins, std::int32_t page = 0,
                                                                 std::int32_t size = kMultiFriendsBoardSize);
proto::MultiGlobalLeaderboardReq MultiGlobalLeaderboardRequest();
proto::MultiRegionLeaderboardReq MultiRegionLeaderboardRequest();

// One leaderboard reply as the client keeps it: the rows with their wire
// keys in arrival order (none after an error), the notable friends only for
// the single-player friends board.
template <class Entry>
struct RankLeaderboard {
    proto::ErrorCode error = proto::NONE;
    std::int32_t myRank = 0;
    std::int32_t totalCount = 0;
    std::vector<WireMapEntry<std::int32_t, Entry>> entries;
    std::vector<proto::FriendData> notableFriends;
};
using SingleFriendsBoard = RankLeaderboard<proto::SingleFriendRankData>;
using MultiFriendsBoard = RankLeaderboard<proto::MultiFriendRankData>;
using MultiUserBoard = RankLeaderboard<proto::MultiUserRankData>;

// The rows under keys 1 to `count` in key order; a key not present is
// skipped.
template <class Entry>
std::vector<Entry> RowsByPlace(const std::vector<WireMapEntry<std::int32_t, Entry>>& entries, std::int32_t count) {
    std::vector<Entry> rows;
    for (std::int32_t place = 1; place <= count; ++place) {
        for (const auto& entry : entries) {
            if (entry.key == place) {
                rows.push_back(entry.value);
                break;
            }
        }
    }
    return rows;
}

// The replies read from their bodies; none when a body is not the reply.
// The friends boards take `myUserNo` to find a board of the player alone.
std::optional<SingleFriendsBoard> ReadSingleFriendsLeaderboard(std::span<const std::uint8_t> body,
                                                               std::int64_t myUserNo);
std::optional<MultiFriendsBoard> ReadMultiFriendsLeaderboard(std::span<const std::uint8_t> body,
                                                             std::int64_t myUserNo);
// The global and region boards, their entries under keys 1 to N (N the
// number of entries) in key order.
std::optional<MultiUserBoard> ReadMultiGlobalLeaderboard(std::span<const std::uint8_t> body);
std::optional<MultiUserBoard> ReadMultiRegionLeaderboard(std::span<const std::uint8_t> body);

// The global or region board as shown: places 1 to 3 on the podium (a place
// without a row stays empty), the rest below it from place 4.
struct RankPodium {
    std::array<std::optional<proto::MultiUserRankData>, 3> podium;
    std::vector<proto::MultiUserRankData> list;
};
RankPodium SplitPodium(const std::vector<proto::MultiUserRankData>& rowsByPlace);

}  // namespace tavor
