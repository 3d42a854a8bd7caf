/*
 * Each Load method builds a request, names the reply type by its protobuf full name and gives Ask
 * a reader, which turns the raw reply bytes into a board for the caller's callback. The callback
 * receives a board on failure too, so callers look at its error field to tell the outcomes apart.
 * The friends boards also need the player's own number, which is fetched through a hook when the
 * request is made.
 */
#include "session/social/RankingRequests.h"

#include <utility>

namespace tavor {

RankingRequests::RankingRequests(GameServerRequests& server, Services services)
    : _server(server), _services(std::move(services)) {}

RankingRequests::~RankingRequests() { *_alive = false; }

RankSocialLogins RankingRequests::Logins() const {
    return _services.socialLogins ? _services.socialLogins() : RankSocialLogins{};
}

std::int64_t RankingRequests::MyUserNo() const { return _services.myUserNo ? _services.myUserNo() : 0; }

template <class Board, class Read>
void RankingRequests::Ask(const google::protobuf::Message& request, std::string_view responseType, Read read,
                          OnBoard<Board> done) {
    _server.Request(
        request, responseType,
        [read = std::move(read), done = std::move(done),
         alive = std::weak_ptr<bool>(_alive)](std::optional<GameServerRequests::Bytes> body) {
            // The closure holds the flag weakly and never captures `this`, so a reply can outlive
            // the object. An expired pointer or a false flag both drop it.
            const auto live = alive.lock();
            if (!live || !*live || !done) return;
            std::optional<Board> board;
            if (body) board = read(*body);
            // A missing body and a body the reader rejects both end here, so `done` still runs
            // exactly once for a live object.
            if (!board) {
                Board failed;
                failed.error = proto::INVALID_RESPONSE;
                done(failed);
                return;
            }
            done(*board);
        },
        /*blocking=*/true);
}

void RankingRequests::LoadSingleFriendsLeaderboard(std::int32_t page, OnBoard<SingleFriendsBoard> done,
                                                   std::int32_t size) {
    // Captured by value before sending: the reader runs later and then needs neither this object
    // nor the hook.
    const std::int64_t me = MyUserNo();
    Ask<SingleFriendsBoard>(
        SingleFriendsLeaderboardRequest(Logins(), page, size), proto::SingleFriendsLeaderboardRes::descriptor()->full_name(),
        [me](GameServerRequests::Bytes body) { return ReadSingleFriendsLeaderboard(body, me); }, std::move(done));
}

void RankingRequests::LoadMultiFriendsLeaderboard(OnBoard<MultiFriendsBoard> done, std::int32_t page,
                                                  std::int32_t size) {
    const std::int64_t me = MyUserNo();
    Ask<MultiFriendsBoard>(
        MultiFriendsLeaderboardRequest(Logins(), page, size), proto::MultiFriendsLeaderboardRes::descriptor()->full_name(),
        [me](GameServerRequests::Bytes body) { return ReadMultiFriendsLeaderboard(body, me); }, std::move(done));
}

void RankingRequests::LoadGlobalLeaderboard(OnBoard<MultiUserBoard> done) {
    Ask<MultiUserBoard>(MultiGlobalLeaderboardRequest(), proto::MultiGlobalLeaderboardRes::descriptor()->full_name(),
                        [](GameServerRequests::Bytes body) { return ReadMultiGlobalLeaderboard(body); },
                        std::move(done));
}

void RankingRequests::LoadRegionLeaderboard(OnBoard<MultiUserBoard> done) {
    Ask<MultiUserBoard>(MultiRegionLeaderboardRequest(), proto::MultiRegionLeaderboardRes::descriptor()->full_name(),
                        [](GameServerRequests::Bytes body) { return ReadMultiRegionLeaderboard(body); },
                        std::move(done));
}

}  // namespace tavor
