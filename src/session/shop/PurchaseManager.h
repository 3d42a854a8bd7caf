#pragma once
// The confirmation of diamonds the game server spent for the player, and the
// report of recovered platform-store purchases.
//
// Some replies say the server spent diamonds in transactions; their ids are
// confirmed with `CompleteTransactionReq`, and only a successful
// confirmation sets the wallet's diamonds. Every id to confirm is stored in
// the purchase ledger first and leaves it only when the server confirmed it
// or turned it down for good, so that ids whose confirmation got no answer
// are confirmed again after the next login (`RetryAfterLogin`).
//
// Threading and re-entrancy: main thread only; answers come from the request
// API's pump. After this object is gone a reply still updates the ledger,
// but no longer the wallet or the caller. The request API and the player data
// must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "User.pb.h"
#include "app/Error.h"
#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"

namespace tavor {

// The transaction ids a reply asks the client to confirm, in its order: none
// for a reply with an error. A stage entry confirms all its ids; a continue
// its one id when it is not empty; a league-box reset its one id always. An
// in-game item purchase (`BuyItemRes`) carries an id too, which the client
// does not confirm: there is no overload for it.
std::vector<std::string> TransactionsToConfirm(const proto::StageReadyRes& reply);
std::vector<std::string> TransactionsToConfirm(const proto::ContinueGameRes& reply);
std::vector<std::string> TransactionsToConfirm(const proto::LeagueBoxInitCoolTimeRes1_2& reply);

// NONE with the reply's totals, or the code (INVALID_RESPONSE for no reply)
// with 0, 0.
using CompleteTransactionResult =
    std::function<void(const Error& error, std::int32_t totalDiamonds, std::int32_t freeDiamonds)>;
using PurchaseRecoveredResult = std::function<void(const Error& error)>;

class PurchaseManager {
public:
    PurchaseManager(GameServerRequests& server, GlobalMyInfo& myInfo);
    ~PurchaseManager();
    PurchaseManager(const PurchaseManager&) = delete;
    PurchaseManager& operator=(const PurchaseManager&) = delete;

    // One blocking request with the ids in their order; a success sets the
    // diamonds (paid = total - free). False, with nothing sent and no
    // answer, for an empty list.
    bool CompleteTransaction(const std::vector<std::string>& transactionIds, CompleteTransactionResult onDone);
    // Confirms what the reply asks for, for callers that do not wait on
    // the answer; false when it asks for nothing.
    template <class Reply>
    bool ConfirmSpending(const Reply& reply) {
        return CompleteTransaction(TransactionsToConfirm(reply), {});
    }

    // A blocking `PurchaseRecoveredReq`; a success replaces the wallet.
    void NotifyPurchaseRecovered(PurchaseRecoveredResult onDone);

    // After each game login: the stored ids not being confirmed now go out
    // in one request without the blocker. False when there are none.
    bool RetryAfterLogin();

private:
    bool Send(std::vector<std::string> ids, bool blocking, CompleteTransactionResult onDone);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    // Ids sent and not yet answered, shared with the answers in flight.
    std::shared_ptr<std::set<std::string>> _inFlight = std::make_shared<std::set<std::string>>();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
