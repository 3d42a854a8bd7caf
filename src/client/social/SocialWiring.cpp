/*
 * Builds the ranking and friend request objects and the managers over them into a ClientLogin, and
 * adds leaderboard requests to the login callback. The request objects receive small lambdas that
 * look up the global root, the friend store and the social adapters at the moment of the call. The
 * login hook tests `login.ranking` when it runs, so it may be installed before StartRanking has
 * been called.
 */
#include "client/social/SocialWiring.h"

#include <memory>
#include <string>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/social/SocialLinks.h"
#include "engine/Debug.h"
#include "session/BrisaNet.h"
#include "session/social/FriendRequests.h"
#include "session/social/RankingRequests.h"
#include "social/friends/FriendsManager.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "social/ranking/RankingManager.h"
#include "client/ClientRoles.h"

namespace tavor {
namespace {

using root_parts::Friends;

// On a refusal the row count and rank are left out of the log, as they say nothing about the
// failed request.
void LogBoard(const char* which, const Error& error, std::int32_t rows, std::int32_t rank) {
    if (error.Type() != proto::NONE) {
        engine::Debug::LogWarning(std::string("friends: ") + which + " leaderboard refused, code " +
                                  std::to_string(error.Type()));
        return;
    }
    engine::Debug::Log(std::string("friends: ") + which + " leaderboard " + std::to_string(rows) + " rows, rank " +
                       std::to_string(rank));
}

// The text of `label` of the common message file.
}  // namespace

void StartRanking(ClientLogin& login) {
    RankingRequests::Services services;
    services.socialLogins = [] { return SocialLogins(); };
    // Looked up anew at each call; the answer is 0 while there is no root or no player store.
    services.myUserNo = []() -> std::int64_t {
        Global* root = Global::GetInstance();
        const GlobalMyInfo* info = root != nullptr ? root_parts::MyInfo(*root) : nullptr;
        return info != nullptr ? info->UserNo() : 0;
    };
    login.ranking = std::make_unique<RankingRequests>(login.server, std::move(services));

    FriendRequests::Services friends;
    friends.fetchSocialFriends = [](SnsType type, std::function<void(const FriendRequests::SocialFriends&)> done) {
        FetchSocialFriends(type, std::move(done));
    };
    friends.socialUserId = [](SnsType type) { return SocialUserId(type); };
    friends.friendStore = [] { return Friends(); };
    login.friends = std::make_unique<FriendRequests>(login.server, std::move(friends));

    // The two managers are built from references to the request objects, so those must exist first
    // and must not be replaced while a manager uses them.
    login.rankingManager = std::make_unique<social::RankingManager>(*login.ranking, social::AdapterFriendCache());
    social::FriendsManager::Services front{.texts = Roles().texts};
    front.social = social::AdapterFriendCache();
    front.zinnetHeartRequest = [](const std::string& id) { social::SocialZinnet::Inst().SendMessage_Request(id); };
    front.zinnetPresent = [](const std::string& id) { social::SocialZinnet::Inst().SendMessage_Present(id); };
    front.facebookRequest = [](const std::string& id, const std::string& message) {
        social::SocialFacebook::Inst().SendMessage(id, message);
    };
    login.friendsManager = std::make_unique<social::FriendsManager>(*login.friends, std::move(front));
}

void AddRankingLoginHooks(BrisaNetServices& net, ClientLogin& login) {
    // The capture moves the old handler out before the assignment replaces it, so earlier hooks
    // stay in the chain and still run first.
    net.afterLogin = [before = std::move(net.afterLogin), &login](const gameproto::GameLoginRes& answer,
                                                                  bool relogin) {
        if (before) before(answer, relogin);
        if (login.ranking == nullptr) return;
        GlobalFriend* friends = Friends();
        if (friends == nullptr) return;
        // One after the other, so that the log reads in a fixed order.
        friends->RequestSingleFriendsLeaderboard([](const Error& error) {
            GlobalFriend* store = Friends();
            if (store == nullptr) return;
            LogBoard("single", error, store->GetSingleFriendLeaderboardCount(), store->MySingleRankingNo);
            // This request goes out even when the single board was refused, since LogBoard returns
            // from itself and not from this callback. The store is looked up again in both
            // callbacks because the answers arrive later.
            store->RequestMultiFriendsLeaderboard([](const Error& versus) {
                if (const GlobalFriend* again = Friends()) {
                    LogBoard("versus", versus, again->GetMultiFriendLeaderboardCount(), again->MyMultiRankingNo);
                }
            });
        });
    };
}

}  // namespace tavor
