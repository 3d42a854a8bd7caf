/*
 * Takes a paid purchase through the game server's verification. Verify stores and queues it,
 * Update polls for readiness and hands the queue to Send a frame later, and RetryAfterLogin sends
 * stored purchases directly. The answer in Send settles the ledger, then the wallet, analytics and
 * callback. `_waiting` and `_inFlight` together keep a stored purchase from going out twice at
 * once.
 */
#include "session/shop/PurchaseVerification.h"

#include <algorithm>
#include <utility>

#include "Shop.pb.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

PurchaseVerification::PurchaseVerification(GameServerRequests& server, GlobalMyInfo& myInfo, Services services)
    : _server(server), _myInfo(myInfo), _services(std::move(services)) {}

PurchaseVerification::~PurchaseVerification() { *_alive = false; }

void PurchaseVerification::Verify(const VCPurchase& purchase, Bought onBought) {
    // Stored before anything else: the player has paid.
    const std::int64_t id = PurchaseLedger::AddPurchase(purchase);
    _waiting.push_back({id, purchase, std::move(onBought)});
    // Clearing the last poll skips the rest of the 0.1 s interval. When a send is already due, the
    // new entry simply joins that batch.
    if (!_sendNextFrame) _lastPoll.reset();  // test on the next frame
}

void PurchaseVerification::Update(double unscaledSeconds) {
    if (_waiting.empty()) {
        _sendNextFrame = false;
        return;
    }
    if (_sendNextFrame) {
        _sendNextFrame = false;
        // Emptied before sending, because Send runs hooks, and a Verify called from one would
        // otherwise grow the vector during the loop.
        auto ready = std::move(_waiting);
        _waiting.clear();
        for (auto& entry : ready) Send(std::move(entry), true);
        return;
    }
    // A small margin keeps 5.1 - 5.0 from reading as less than 0.1.
    if (_lastPoll && unscaledSeconds - *_lastPoll < kReadyPollSeconds - 1e-9) return;
    // Set before the test, so a negative answer also starts a new interval: not ready at 5.0 means
    // asking again from 5.1, unless Verify clears it.
    _lastPoll = unscaledSeconds;
    if (!_services.isReady || !_services.isReady()) return;
    // Ready: the request goes out on the next frame.
    _sendNextFrame = true;
}

std::size_t PurchaseVerification::RetryAfterLogin(Bought onCredited) {
    std::size_t sent = 0;
    for (auto& pending : PurchaseLedger::Purchases()) {
        const bool waiting = std::any_of(_waiting.begin(), _waiting.end(),
                                         [&](const Entry& e) { return e.id == pending.id; });
        if (waiting || _inFlight->contains(pending.id)) continue;
        // `onCredited` is copied into each entry, as it runs once for each purchase credited.
        Send({pending.id, std::move(pending.purchase), onCredited}, false);
        ++sent;
    }
    return sent;
}

void PurchaseVerification::Send(Entry entry, bool live) {
    proto::VerifyVCPurchaseReq req;
    req.set_productid(entry.purchase.productId);
    req.set_usdprice(entry.purchase.usdPrice);
    req.set_saleround(entry.purchase.saleRound);
    _inFlight->insert(entry.id);
    // Only for a live purchase: a retry after login leaves the store's phase alone.
    if (live && _services.setPurchasePhase) _services.setPurchasePhase(kPhaseVerifyGameServer);
    _server.Request<proto::VerifyVCPurchaseRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), inFlight = _inFlight, live,
         entry = std::move(entry)](std::optional<proto::VerifyVCPurchaseRes> res) {
            // Cleared whatever the answer, so that a purchase kept in the ledger can be picked up
            // by the next RetryAfterLogin.
            inFlight->erase(entry.id);
            const ErrorCode code = ReplyError(res);
            if (code == proto::NONE || IsDefinitiveRejection(code)) PurchaseLedger::RemovePurchase(entry.id);
            const auto keep = alive.lock();
            if (!keep || !*keep) return;
            // Runs on failure as well as success, since a later retry works from the ledger and
            // not from the store's pending purchase.
            if (live && _services.clearPendingPurchase) _services.clearPendingPurchase();
            if (code == proto::NONE) {
                // The wallet is replaced first, so analytics and the callback see the credited
                // diamonds.
                if (res->has_propertydata()) _myInfo.UpdatePropertyInfo(res->propertydata());
                if (_services.trackCredited) _services.trackCredited(entry.purchase);
                if (entry.onDone) entry.onDone(entry.purchase);
                return;
            }
            if (live && _services.boxes) _services.boxes->ShowErrorBox(Error(code), kPopupDepthDefault, {});
        },
        live);
}

}  // namespace tavor
