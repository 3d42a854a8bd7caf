#pragma once
// The friend-battle screen's exchanges, for the inviter and the invited
// player:
// - the connected friends (`ConnectedFriendListReq`, blocking, always asking
//   for messenger and Facebook friends); a missing reply or one with an
//   error changes nothing;
// - an invitation (`FriendBattleSendSigC`, one way) to a friend whose state
//   is 1: the friend-battle state becomes MatchingWait and the player's
//   location MULTI_GAME_MATCHING; its withdrawal (`FriendBattleCancelSigC`)
//   sets the state back to None and asks for the friends again;
// - the invited player's answer (`ReceiveFriendBattleSigC`, one way).
// The outcome push (`FriendBattleInfoSigS`) and the invitation push are the
// session's (BrisaUser).
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; after this object is gone they are dropped. The
// request API, the player data and the state must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "User.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/UserData.h"
#include "engine/tasks/Observable.h"

namespace tavor {

// The player's own links, as sent with invitations and answers.
struct SocialLinks {
    bool zinnet = false;
    bool facebook = false;
};

// Where a friend's picture comes from: the network picture of a friend found
// in the cache of a network the player is logged in to (the friendship's
// network), else the friend's own token.
struct FriendPictureSources {
    SocialLinks links;
    // The cached friend's picture address on that network; empty: not found
    // or no address.
    std::function<std::string(FriendshipType network, const std::string& snsUserId)> cachedPicture;
};
std::string FriendPicture(const std::string& friendshipType, const std::string& snsUserId,
                          const std::string& thumbnail, const FriendPictureSources& sources);
// The network picture alone; empty: not linked, not found or no address.
std::string LinkedFriendPicture(FriendshipType network, const std::string& snsUserId,
                                const FriendPictureSources& sources);

class FriendBattleRequests {
public:
    using FriendList = std::vector<proto::ConnectedFriendData>;

    FriendBattleRequests(GameServerRequests& server, GlobalMyInfo& myInfo,
                         engine::ReactiveProperty<FRIEND_BATTLE_STATE>& state, std::function<SocialLinks()> links);
    ~FriendBattleRequests();
    FriendBattleRequests(const FriendBattleRequests&) = delete;
    FriendBattleRequests& operator=(const FriendBattleRequests&) = delete;

    // `onList` gets the friends of a good reply, in display order.
    void RequestFriendList(std::function<void(const FriendList&)> onList);
    // The last list received.
    const FriendList& Friends() const { return _friends; }

    static bool CanInvite(const proto::ConnectedFriendData& friendData) { return friendData.state() == 1; }
    // False (nothing sent) when the friend cannot be invited or an
    // invitation is already waiting.
    bool Invite(const proto::ConnectedFriendData& friendData);
    // Withdraws the waiting invitation; false when none waits.
    bool Cancel();
    // The number of the friend invited last; 0 before any.
    std::int64_t InvitedFriend() const { return _invited; }

    // The invited player's answer: 0 accepts, 1 refuses.
    void Answer(std::int64_t inviterUserNo, bool accept);

private:
    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    engine::ReactiveProperty<FRIEND_BATTLE_STATE>& _state;
    std::function<SocialLinks()> _links;
    FriendList _friends;
    std::function<void(const FriendList&)> _onList;
    std::int64_t _invited = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
