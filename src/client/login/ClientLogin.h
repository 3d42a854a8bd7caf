#pragma once
// The login road's pieces that the assembly owns: the account facade over
// the native stand-in, the management-server client, network recovery and
// the game-server facade's services, the tutorial table the master data
// builds, the content-reward requests, what follows every login (purchases
// confirmed again, the offers' listening, the account record), the shop's
// purchase road and the timed-event registry.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "client/root/ClientGameServer.h"
#include "engine/tasks/Observable.h"
#include "sdk/halvern/HalvernAccountAdapter.h"
#include "sdk/login/AuthenticationController.h"
#include "session/SessionUi.h"

namespace tavor {

class AccountManager;
class ClientShop;
class Global;
class NetworkRecovery;
class PostLoginCalls;
class PuxEventManager;
class PurchaseManager;
class PurchaseVerification;
class FriendRequests;
class RankingRequests;
namespace social {
class FriendsManager;
class RankingManager;
}  // namespace social
class ServiceManagement;
class TutorialRewardRequests;
class TutorialServerServices;
class TutorialTable;
class IServiceInfoStatus;

class PuxRewardManager;

struct ClientLogin {
    ClientLogin();
    ~ClientLogin();

    ClientGameServer server;
    std::unique_ptr<SessionUi> ui;
    std::unique_ptr<ServiceManagement> management;
    std::unique_ptr<IServiceInfoStatus> serviceInfo;
    std::unique_ptr<NetworkRecovery> recovery;
    int masterParts = 0;
    std::unique_ptr<TutorialServerServices> tutorialServer;
    std::unique_ptr<TutorialTable> tutorials;
    std::unique_ptr<TutorialRewardRequests> rewards;
    // The content rewards received (one list, over `rewards`).
    std::unique_ptr<PuxRewardManager> rewardManager;
    HalvernAccountAdapter halvernAccount;
    std::unique_ptr<AccountManager> account;
    std::unique_ptr<PurchaseManager> transactions;
    std::unique_ptr<PurchaseVerification> verification;
    std::unique_ptr<PostLoginCalls> postLogin;
    // The purchase road over the verification above.
    std::unique_ptr<ClientShop> shop;
    // The timed events the server pushes, heard from each login on.
    std::unique_ptr<PuxEventManager> events;
    // The leaderboard requests over `server`.
    std::unique_ptr<RankingRequests> ranking;
    // The friend requests over `server`.
    std::unique_ptr<FriendRequests> friends;
    // The friends and ranking fronts over the two above (the friend store's
    // services go through them).
    std::unique_ptr<social::FriendsManager> friendsManager;
    std::unique_ptr<social::RankingManager> rankingManager;

    // The login scene controller's services.
    AuthenticationServices LoginServices(const std::string& appVersion);
    // The pieces above that have required hooks.
    std::vector<const HookOwner*> HookOwners() const;
};

// Builds the road on the root: the account SDK, the management client (its
// answers feed the root's languages and the legal-page links), network
// recovery and the game-server facade's services. `trustedCaFile`, when set,
// is trusted besides the system's roots by the HTTP client and the socket.
void StartClientLogin(ClientLogin& login, Global& root, const std::string& appVersion,
                      const std::string& trustedCaFile);

}  // namespace tavor
