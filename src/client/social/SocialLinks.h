#pragma once
// The messenger and Facebook adapters in the running client: the friend
// store's two social adapters, the account button's links (SetSnsLinks),
// the friend requests' social friend lists and own ids, and the logged-in
// answers of the account manager, the world map and the leaderboards.
// After every game login the link state is logged ("social: messenger not
// linked, facebook not linked").
//
// Main thread only.
#include <functional>

#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalFriend.h"
#include "proto/messages/RankMessages.h"
#include "session/social/FriendRequests.h"

namespace tavor {

struct BrisaNetServices;
struct ClientLogin;

void AddSocialAdapters(GlobalFriend::Services& friends);
// Installs the account button's links; `requests` reaches the friend requests.
void InstallSnsLinks(std::function<FriendRequests*()> requests);

bool IsSnsLoggedIn(SnsType type);
RankSocialLogins SocialLogins();
void FetchSocialFriends(SnsType type, std::function<void(const FriendRequests::SocialFriends&)> done);
std::string SocialUserId(SnsType type);

// Chains the link-state log after `afterLogin`.
void AddSocialLoginLog(BrisaNetServices& net);

}  // namespace tavor
