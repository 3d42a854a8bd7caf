#pragma once
// The leaderboards and friend requests in the running client: the ranking
// and friend requests over the login road's request API, the friend store's
// services filled from them, and after every game login both friends
// leaderboards asked for and logged ("friends: single leaderboard 3 rows,
// rank 2").
//
// The requests take in the messenger and Facebook logins and friend lists
// of the social adapters (SocialLinks.h).
//
// Main thread only.
namespace tavor {

struct BrisaNetServices;
struct ClientLogin;

// Makes `login.ranking` and `login.friends`, and the friends and ranking
// fronts over them (`login.friendsManager`, `login.rankingManager`).
void StartRanking(ClientLogin& login);

// Chains the leaderboards' asks after the login handler's `afterLogin`
// already set; `login` must outlive the facade's services.
void AddRankingLoginHooks(BrisaNetServices& net, ClientLogin& login);

}  // namespace tavor
