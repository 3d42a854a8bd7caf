#pragma once
// The four leaderboard requests and their replies, read into boards:
// - the single-player friends board, one page of 100 at a time, with the
//   social networks the player is logged in to at the moment of asking;
// - the versus friends board (page 0 of 500, the same networks);
// - the versus global and region boards (page 0 of 100).
// Each goes out blocking (input is blocked until the reply). A request that
// could not go out, or a reply that does not read, answers as
// INVALID_RESPONSE (3); a reply with an error passes its code on and takes
// no entry.
//
// Threading and re-entrancy: main thread only. Answers come from the
// request API's pump, never before a call returns; an answer that arrives
// after this object is gone is dropped. The request API must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "app/root/GameServerRequests.h"
#include "app/stores/GlobalFriend.h"
#include "foundation/RequiredHooks.h"
#include "proto/messages/RankMessages.h"
#include "session/user/FriendBattleRequests.h"

namespace tavor {

class RankingRequests final : public HookOwner {
public:
    // All required.
    struct Services {
        // The networks the player is logged in to now.
        std::function<RankSocialLogins()> socialLogins;
        // The player's user number, to find a board of the player alone.
        std::function<std::int64_t()> myUserNo;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("socialLogins", socialLogins).Need("myUserNo", myUserNo);
        }
    };

    template <class Board>
    using OnBoard = std::function<void(const Board&)>;

    RankingRequests(GameServerRequests& server, Services services);
    ~RankingRequests();
    RankingRequests(const RankingRequests&) = delete;
    RankingRequests& operator=(const RankingRequests&) = delete;

    std::string HookOwnerName() const override { return "RankingRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // Page `page` (from 0) of `size` entries of the single-player friends board.
    void LoadSingleFriendsLeaderboard(std::int32_t page, OnBoard<SingleFriendsBoard> done,
                                      std::int32_t size = kSingleFriendsPageSize);
    // The whole versus friends board: page 0 of 500 unless told otherwise.
    void LoadMultiFriendsLeaderboard(OnBoard<MultiFriendsBoard> done, std::int32_t page = 0,
                                     std::int32_t size = kMultiFriendsBoardSize);
    void LoadGlobalLeaderboard(OnBoard<MultiUserBoard> done);
    void LoadRegionLeaderboard(OnBoard<MultiUserBoard> done);

private:
    template <class Board, class Read>
    void Ask(const google::protobuf::Message& request, std::string_view responseType, Read read,
             OnBoard<Board> done);
    RankSocialLogins Logins() const;
    std::int64_t MyUserNo() const;

    GameServerRequests& _server;
    Services _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// How a friends board row shows its person: the link read without regard to
// letter case (any other text: none), and the picture: the player's current
// icon on the player's own row, else the cached picture of a friend linked
// through a network the player is logged in to, else the row's thumbnail.
struct RankRowLook {
    FriendshipType friendship = FriendshipType::NONE;
    std::string picture;
};
template <class Row>
RankRowLook FriendRowLook(const Row& row, std::int64_t myUserNo, const std::string& myThumbnail,
                          const FriendPictureSources& sources) {
    RankRowLook look;
    look.friendship = ConvertFriendshipStringToEnum(row.friendshiptype());
    look.picture = row.userno() == myUserNo
                       ? myThumbnail
                       : FriendPicture(row.friendshiptype(), row.snsuserid(), row.thumbnail(), sources);
    return look;
}

}  // namespace tavor
