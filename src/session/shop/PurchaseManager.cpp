/*
 * Confirms diamond transactions and puts the totals from the answer into the wallet.
 * CompleteTransaction and RetryAfterLogin both go through Send, which stores the ids in the
 * ledger, marks them in flight and settles them when the answer comes. NotifyPurchaseRecovered is
 * a separate request that does not touch the ledger. The answers share `_inFlight` and watch
 * `_alive`, so they can still run after the manager is gone.
 */
#include "session/shop/PurchaseManager.h"

#include <utility>

#include "Shop.pb.h"
#include "proto/messages/ReplyErrors.h"
#include "session/shop/PurchaseLedger.h"

namespace tavor {

std::vector<std::string> TransactionsToConfirm(const proto::StageReadyRes& reply) {
    if (reply.error() != proto::NONE) return {};
    return {reply.transactionids().begin(), reply.transactionids().end()};
}

std::vector<std::string> TransactionsToConfirm(const proto::ContinueGameRes& reply) {
    if (reply.error() != proto::NONE || reply.transactionid().empty()) return {};
    return {reply.transactionid()};
}

std::vector<std::string> TransactionsToConfirm(const proto::LeagueBoxInitCoolTimeRes1_2& reply) {
    if (reply.error() != proto::NONE) return {};
    // An empty id is not filtered here, so the list still has one element and a request goes out;
    // the ledger leaves such an id out.
    return {reply.transactionid()};
}

PurchaseManager::PurchaseManager(GameServerRequests& server, GlobalMyInfo& myInfo)
    : _server(server), _myInfo(myInfo) {}

PurchaseManager::~PurchaseManager() { *_alive = false; }

bool PurchaseManager::CompleteTransaction(const std::vector<std::string>& transactionIds,
                                          CompleteTransactionResult onDone) {
    return Send(transactionIds, true, std::move(onDone));
}

bool PurchaseManager::RetryAfterLogin() {
    std::vector<std::string> ids;
    for (auto& id : PurchaseLedger::Transactions()) {
        // An id still awaiting its answer is skipped, so that it is not confirmed twice at once.
        if (!_inFlight->contains(id)) ids.push_back(std::move(id));
    }
    return Send(std::move(ids), false, {});
}

bool PurchaseManager::Send(std::vector<std::string> ids, bool blocking, CompleteTransactionResult onDone) {
    if (ids.empty()) return false;
    PurchaseLedger::AddTransactions(ids);
    proto::CompleteTransactionReq req;
    for (const auto& id : ids) {
        req.add_transactionids(id);
        _inFlight->insert(id);
    }
    _server.Request<proto::CompleteTransactionRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), inFlight = _inFlight, ids = std::move(ids),
         cb = std::move(onDone)](std::optional<proto::CompleteTransactionRes> res) {
            // This and the ledger update use no member of the manager, so they come before the
            // alive test; what follows it needs `this`.
            for (const auto& id : ids) inFlight->erase(id);
            const ErrorCode code = ReplyError(res);
            // One code answers for the whole request, so its ids leave the ledger or stay in it
            // together.
            if (code == proto::NONE || IsDefinitiveRejection(code)) PurchaseLedger::RemoveTransactions(ids);
            const auto live = alive.lock();
            if (!live || !*live) return;
            // The wallet is set before the callback, which can therefore read the new diamonds.
            // `res` is read only under NONE, since a missing reply gives another code.
            if (code == proto::NONE) _myInfo.UpdateDiamonadInfo(res->totaldiamonds(), res->freediamonds());
            if (!cb) return;
            if (code == proto::NONE) {
                cb(Error(code), res->totaldiamonds(), res->freediamonds());
            } else {
                cb(Error(code), 0, 0);
            }
        },
        blocking);
    return true;
}

void PurchaseManager::NotifyPurchaseRecovered(PurchaseRecoveredResult onDone) {
    _server.Request<proto::PurchaseRecoveredRes>(
        proto::PurchaseRecoveredReq(),
        [this, alive = std::weak_ptr<bool>(_alive), cb = std::move(onDone)](
            std::optional<proto::PurchaseRecoveredRes> res) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            const ErrorCode code = ReplyError(res);
            // A success without property data leaves the wallet as it is.
            if (code == proto::NONE && res->has_propertydata()) _myInfo.UpdatePropertyInfo(res->propertydata());
            if (cb) cb(Error(code));
        },
        true);
}

}  // namespace tavor
