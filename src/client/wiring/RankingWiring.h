#pragma once
// The leaderboards in the running client: the ranking requests over the
// login road's request API, the friend store's leaderboard services filled
// from them, and after every game login both friends leaderboards asked
// for and logged ("friends: single leaderboard 3 rows, rank 2").
//
// This client has no Facebook or messenger login, so the requests take in
// neither network's friends.
//
// Main thread only.
namespace tavor {

struct BrisaNetServices;
struct ClientLogin;

// Makes `login.ranking`.
void StartRanking(ClientLogin& login);

// Chains the leaderboards' asks after the login handler's `afterLogin`
// already set; `login` must outlive the facade's services.
void AddRankingLoginHooks(BrisaNetServices& net, ClientLogin& login);

}  // namespace tavor
