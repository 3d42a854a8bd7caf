#pragma once
// The friend and ranking screens on the client: the built-in templates of
// the friends popup (PopupFriend) with its received-requests,
// suggested-friends, candidate and invitation-link popups, the versus ranking popup
// (PopupMultiRanking), the full-screen friends leaderboard
// (PopupFriendRankingList), the league table
// (PopupLeagueInfo), the player profile (PopupUserProfile) and the
// challenged player's friend-battle request (PopupFriendBattleReq), the
// challenge popup (PopupFriendBattle) and the heart confirmation
// (PopupConfirmSendHeart), with their
// services from the login road's ranking, account and friends services, the
// player data, the friend store and the popup stack.
//
// Main thread only. The services are read when a popup is made from the
// template; the login road must outlive the registered templates.
#include <cstdint>
#include <functional>
#include <string>

#include "app/stores/GlobalFriend.h"
#include "engine/Resources.h"
#include "session/BrisaNet.h"
#include "session/user/FriendBattleRequests.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "social/popups/battle/PopupFriendBattle.h"
#include "social/popups/battle/PopupFriendBattleReq.h"
#include "social/popups/friends/PopupFriend.h"
#include "social/popups/friends/PopupFriendHeartRequest.h"
#include "social/popups/friends/PopupFriendLoginSns.h"
#include "social/popups/friends/PopupFriendInvites.h"
#include "social/popups/friends/PopupFriendRequests.h"
#include "social/popups/profile/PopupUserProfile.h"
#include "social/popups/ranking/PopupFriendRankingList.h"
#include "social/popups/ranking/PopupLeagueInfo.h"
#include "social/popups/ranking/PopupMultiRanking.h"

namespace tavor {

struct ClientLogin;

// Where a friend's picture comes from in the running client: the link states
// of the messenger and Facebook adapters and their friend caches.
FriendPictureSources LiveFriendPictureSources();

// The templates, with services over `login` (null: the boards answer
// INVALID_RESPONSE).
void RegisterFriendPopupTemplates(engine::Resources& resources, ClientLogin* login);
// The versus ranking template alone with the caller's services.
void RegisterMultiRankingPopupTemplate(engine::Resources& resources, std::function<MultiRankingServices()> services);
MultiRankingServices MultiRankingRootServices(ClientLogin* login);
LeagueInfoServices LeagueInfoRootServices();
UserProfileServices UserProfileRootServices(ClientLogin* login);
FriendBattleReqServices FriendBattleReqRootServices(ClientLogin* login);
FriendBattleServices FriendBattleRootServices(ClientLogin* login);
SendHeartServices SendHeartRootServices(ClientLogin* login);
FriendHeartRequestServices FriendHeartRequestRootServices(ClientLogin* login);
// The session's friend-battle invitation hooks: the player's links, and the
// request popup (open, open one, close it with CANCEL).
void AddFriendBattleRequestHooks(BrisaNetServices& net);
// The friend store's invitation-link popup door: open (not dimmed, at the
// store's depth) and is-open.
void AddInviteTokenPopupDoor(GlobalFriend::Services& friends);
// The heart confirmation for a friend, after force-closing an open one
// (dimmed, depth 20); `done` gets whether the heart went.
void OpenHeartConfirmation(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                           const std::string& snsUserId, bool multiple, std::function<void(bool sent)> done);

}  // namespace tavor
