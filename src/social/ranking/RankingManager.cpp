/*
 * Turns boards that have been read off the wire into rank records and hands them to the caller's
 * result function. A load passes the caller's function into a closure given to the request object;
 * when the board arrives, the closure checks the error first, then for friends boards the empty
 * case, and builds records last. The lists are locals of that closure and go out as pointers, so a
 * receiver must copy what it wants to keep. The friend store takes a shorter path that hands on
 * the board itself, without building records.
 */
#include "social/ranking/RankingManager.h"

#include <utility>

namespace tavor::social {
namespace {

// Keeps each entry's key as the rank and converts only its value through `make`. Entries keep
// their order and equal ranks are not merged: keys 1, 2, 2 give three records.
template <class Record, class Entry, class Make>
RankMap<Record> Records(const std::vector<WireMapEntry<std::int32_t, Entry>>& entries, Make make) {
    RankMap<Record> map;
    map.reserve(entries.size());
    for (const auto& entry : entries) map.push_back({entry.key, make(entry.value)});
    return map;
}

// The boards read an only-the-player friends board as one with nothing in it.
template <class Board>
bool IsEmptyFriendsBoard(const Board& board) {
    return board.entries.empty() && board.totalCount == 0 && board.myRank == 0 && board.notableFriends.empty();
}

// Shared by the global and region boards. An error leaves before the records are built, so entries
// that came along with it are ignored. A board with no error and no entries still gets a map, an
// empty one, unlike the friends boards, which pass null for theirs.
void AnswerUserBoard(const MultiUserBoard& board, const RankingManager::MultiLeaderboardResult& result) {
    if (!result) return;
    if (board.error != proto::NONE) return result(Error(board.error), 0, nullptr);
    const auto map = Records<MultiUserRankInfo>(board.entries,
                                                [](const proto::MultiUserRankData& d) { return MultiUserRankInfo(d); });
    result(Error(board.error), board.totalCount, &map);
}

}  // namespace

RankingManager::RankingManager(RankingRequests& requests, SocialFriendCache social)
    : _requests(requests), _social(std::move(social)) {}

void RankingManager::LoadGlobalLeaderboard(MultiLeaderboardResult result) {
    _requests.LoadGlobalLeaderboard(
        [result = std::move(result)](const MultiUserBoard& board) { AnswerUserBoard(board, result); });
}

void RankingManager::LoadRegionLeaderboard(MultiLeaderboardResult result) {
    _requests.LoadRegionLeaderboard(
        [result = std::move(result)](const MultiUserBoard& board) { AnswerUserBoard(board, result); });
}

void RankingManager::LoadSingleFriendsBoard(std::int32_t page, std::int32_t size,
                                            RankingRequests::OnBoard<SingleFriendsBoard> done) {
    // The two request calls take their arguments in different orders: here the page comes first
    // and the size last, while the multi call begins with the callback.
    _requests.LoadSingleFriendsLeaderboard(page, std::move(done), size);
}

void RankingManager::LoadMultiFriendsBoard(std::int32_t page, std::int32_t size,
                                           RankingRequests::OnBoard<MultiFriendsBoard> done) {
    _requests.LoadMultiFriendsLeaderboard(std::move(done), page, size);
}

void RankingManager::LoadSingleFriendsLeaderboard(std::int32_t page, std::int32_t size,
                                                  SingleFriendsLeaderboardResult result) {
    // The closure holds its own copy of the friend caches and does not capture `this`, so building
    // the records needs nothing from the manager when the answer comes.
    LoadSingleFriendsBoard(page, size, [social = _social, result = std::move(result)](const SingleFriendsBoard& board) {
        if (!result) return;
        if (board.error != proto::NONE) return result(Error(board.error), 0, 0, nullptr, nullptr);
        if (IsEmptyFriendsBoard(board)) return result(Error(proto::NONE), 0, 0, nullptr, nullptr);
        std::vector<FriendInfo> notable;
        notable.reserve(board.notableFriends.size());
        for (const proto::FriendData& data : board.notableFriends) notable.emplace_back(data, social);
        const auto map = Records<SingleFriendRankInfo>(
            board.entries, [&](const proto::SingleFriendRankData& d) { return SingleFriendRankInfo(d, social); });
        // `notable` and `map` end with this closure; the pointers are good only while `result`
        // runs.
        result(Error(proto::NONE), board.myRank, board.totalCount, &notable, &map);
    });
}

void RankingManager::LoadMultiFriendsLeaderboard(std::int32_t page, std::int32_t size,
                                                 MultiFriendsLeaderboardResult result) {
    LoadMultiFriendsBoard(page, size, [social = _social, result = std::move(result)](const MultiFriendsBoard& board) {
        if (!result) return;
        if (board.error != proto::NONE) return result(Error(board.error), 0, 0, nullptr);
        if (IsEmptyFriendsBoard(board)) return result(Error(proto::NONE), 0, 0, nullptr);
        const auto map = Records<MultiFriendRankInfo>(
            board.entries, [&](const proto::MultiFriendRankData& d) { return MultiFriendRankInfo(d, social); });
        result(Error(proto::NONE), board.myRank, board.totalCount, &map);
    });
}

// Both services keep a copy of `manager` and call it again at each request, so a manager made or
// replaced later is picked up without filling the services anew.
void SetFriendLeaderboards(GlobalFriend::Services& friends, std::function<RankingManager*()> manager) {
    friends.loadSingleFriendsLeaderboard = [manager](std::int32_t page, std::int32_t size,
                                                     std::function<void(const GlobalFriend::SingleReply&)> done) {
        if (RankingManager* m = manager ? manager() : nullptr) {
            m->LoadSingleFriendsBoard(page, size, std::move(done));
        } else if (done) {
            // Without a manager the failed reply is handed over before the service returns, not
            // from the request pump.
            GlobalFriend::SingleReply failed;
            failed.error = proto::INVALID_RESPONSE;
            done(failed);
        }
    };
    friends.loadMultiFriendsLeaderboard = [manager](std::int32_t page, std::int32_t size,
                                                    std::function<void(const GlobalFriend::MultiReply&)> done) {
        if (RankingManager* m = manager ? manager() : nullptr) {
            m->LoadMultiFriendsBoard(page, size, std::move(done));
        } else if (done) {
            GlobalFriend::MultiReply failed;
            failed.error = proto::INVALID_RESPONSE;
            done(failed);
        }
    };
}

}  // namespace tavor::social
