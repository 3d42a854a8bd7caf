/*
 * Builds leaderboard requests and turns reply bytes into boards, with templates for the work that
 * differs only in message type. Friends replies are decoded twice, once as a message for the
 * single fields and once from the raw bytes for the order of entries; the versus boards need only
 * the message. A reply with an error code yields a board holding just that code, while undecodable
 * bytes yield none.
 */
#include "proto/messages/RankMessages.h"

#include <utility>

#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

constexpr int kFriendsBoardField = 4;  // friendsLeaderboard of both friends replies

template <class Req>
Req FriendsRequest(RankSocialLogins logins, std::int32_t page, std::int32_t size) {
    Req request;
    request.set_includezinnetfriends(logins.zinnet);
    request.set_includefbfriends(logins.facebook);
    request.set_page(page);
    request.set_size(size);
    return request;
}

template <class Req>
Req UserBoardRequest() {
    Req request;
    request.set_page(0);
    request.set_size(kMultiUserBoardSize);
    return request;
}

// The fields every friends reply shares, and its entries in arrival order.
// None when the map's bytes are not whole.
template <class Entry, class Res>
std::optional<RankLeaderboard<Entry>> ReadFriendsBoard(std::span<const std::uint8_t> body, const Res& res) {
    RankLeaderboard<Entry> board;
    board.error = res.error();
    // An error ends the reading before the map is touched, so a refused request is a board with
    // its code and no rows, not a missing board.
    if (board.error != proto::NONE) return board;
    // The generated map has no arrival order, so the entries come from the raw bytes; the field
    // number has to fit both reply types.
    auto entries = MapInArrivalOrder<Entry>(body, kFriendsBoardField);
    if (!entries) return std::nullopt;
    board.myRank = res.myrank();
    board.totalCount = res.totalcount();
    board.entries = std::move(*entries);
    return board;
}

template <class Res>
std::optional<MultiUserBoard> ReadUserBoard(std::span<const std::uint8_t> body) {
    const auto res = ParseMessage<Res>(body);
    if (!res) return std::nullopt;
    MultiUserBoard board;
    board.error = res->error();
    if (board.error != proto::NONE) return board;
    board.totalCount = res->totalcount();
    // The entry count bounds the places looked up: keys 1, 2 and 4 give a count of 3, so 1 and 2
    // are kept, 3 is skipped and 4 is not asked for.
    const auto count = static_cast<std::int32_t>(res->leaderboard().size());
    for (std::int32_t place = 1; place <= count; ++place) {
        if (const auto it = res->leaderboard().find(place); it != res->leaderboard().end()) {
            board.entries.push_back({place, it->second});
        }
    }
    return board;
}

template <class Entry>
void EmptyBoard(RankLeaderboard<Entry>& board) {
    // The error field is left alone; callers get here only when it is NONE.
    board.myRank = 0;
    board.totalCount = 0;
    board.entries.clear();
    board.notableFriends.clear();
}

}  // namespace

proto::SingleFriendsLeaderboardReq SingleFriendsLeaderboardRequest(RankSocialLogins logins, std::int32_t page,
                                                                   std::int32_t size) {
    return FriendsRequest<proto::SingleFriendsLeaderboardReq>(logins, page, size);
}

proto::MultiFriendsLeaderboardReq MultiFriendsLeaderboardRequest(RankSocialLogins logins, std::int32_t page,
                                                                 std::int32_t size) {
    return FriendsRequest<proto::MultiFriendsLeaderboardReq>(logins, page, size);
}

proto::MultiGlobalLeaderboardReq MultiGlobalLeaderboardRequest() {
    return UserBoardRequest<proto::MultiGlobalLeaderboardReq>();
}

proto::MultiRegionLeaderboardReq MultiRegionLeaderboardRequest() {
    return UserBoardRequest<proto::MultiRegionLeaderboardReq>();
}

std::optional<SingleFriendsBoard> ReadSingleFriendsLeaderboard(std::span<const std::uint8_t> body,
                                                               std::int64_t myUserNo) {
    const auto res = ParseMessage<proto::SingleFriendsLeaderboardRes>(body);
    if (!res) return std::nullopt;
    auto board = ReadFriendsBoard<proto::SingleFriendRankData>(body, *res);
    if (!board || board->error != proto::NONE) return board;
    // Filled before the lone-player test, because emptying the board has to drop these as well.
    board->notableFriends.assign(res->notablefriendslist().begin(), res->notablefriendslist().end());
    // The lone entry is found as the first one, whatever its key.
    if (board->entries.size() == 1 && board->entries.front().value.userno() == myUserNo) EmptyBoard(*board);
    return board;
}

std::optional<MultiFriendsBoard> ReadMultiFriendsLeaderboard(std::span<const std::uint8_t> body,
                                                             std::int64_t myUserNo) {
    const auto res = ParseMessage<proto::MultiFriendsLeaderboardRes>(body);
    if (!res) return std::nullopt;
    auto board = ReadFriendsBoard<proto::MultiFriendRankData>(body, *res);
    if (!board || board->error != proto::NONE) return board;
    // Unlike on the single-player board, the lone entry counts only under key 1; the player alone
    // under key 3 leaves the board as it is. The size test comes first because front() needs an
    // entry.
    if (board->entries.size() == 1 && board->entries.front().key == 1 &&
        board->entries.front().value.userno() == myUserNo) {
        EmptyBoard(*board);
    }
    return board;
}

std::optional<MultiUserBoard> ReadMultiGlobalLeaderboard(std::span<const std::uint8_t> body) {
    return ReadUserBoard<proto::MultiGlobalLeaderboardRes>(body);
}

std::optional<MultiUserBoard> ReadMultiRegionLeaderboard(std::span<const std::uint8_t> body) {
    return ReadUserBoard<proto::MultiRegionLeaderboardRes>(body);
}

RankPodium SplitPodium(const std::vector<proto::MultiUserRankData>& rowsByPlace) {
    RankPodium shown;
    for (std::size_t i = 0; i < rowsByPlace.size(); ++i) {
        // The split goes by position: of 5 rows, indexes 0 to 2 fill the podium and 3 and 4 go to
        // the list; with 2 rows the third podium slot stays empty.
        if (i < shown.podium.size()) {
            shown.podium[i] = rowsByPlace[i];
        } else {
            shown.list.push_back(rowsByPlace[i]);
        }
    }
    return shown;
}

}  // namespace tavor
