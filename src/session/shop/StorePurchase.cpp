/*
 * Runs a purchase from the platform store to the server's verification through injected hooks. The
 * store's answer carries its own copies of the product, round and hooks, so the path from payment
 * to verification never reads this object. A shared flag gates only the owner's callbacks.
 */
#include "session/shop/StorePurchase.h"

#include <utility>

namespace tavor {

namespace {

// The owner hears of the credit only while its item lives.
PurchaseVerification::Bought ToOwner(std::weak_ptr<bool> alive, PurchaseVerification::Bought onBought) {
    return [alive = std::move(alive), onBought = std::move(onBought)](const VCPurchase& bought) {
        const auto owner = alive.lock();
        if (owner && *owner && onBought) onBought(bought);
    };
}

}  // namespace

StorePurchase::StorePurchase(std::string productId, std::int32_t saleRound, Services services)
    : _productId(std::move(productId)), _saleRound(saleRound), _services(std::move(services)) {}

// Clearing the flag still matters while a running callback holds the bool locked: a later check
// then reads false.
StorePurchase::~StorePurchase() { *_alive = false; }

bool StorePurchase::Purchase(PurchaseVerification::Bought onBought, StoreResult onStoreFailed) {
    // A refusal calls neither callback; the false result is the only signal.
    if (!_services.purchase || !_services.isPurchaseIdle || !_services.isPurchaseIdle()) return false;
    // The answer may come after this item is gone: it carries what the
    // verification needs.
    _services.purchase(_productId, [alive = std::weak_ptr<bool>(_alive), purchase = VCPurchase{_productId, 0, _saleRound},
                                    usdPrice = _services.usdPrice, verify = _services.verify,
                                    onBought = ToOwner(_alive, std::move(onBought)),
                                    onStoreFailed = std::move(onStoreFailed)](ErrorCode code) mutable {
        if (code != ErrorCode::NONE) {
            const auto owner = alive.lock();
            if (owner && *owner && onStoreFailed) onStoreFailed(code);
            return;
        }
        // The price is looked up only after the store has succeeded, and stays 0 without the hook.
        if (usdPrice) purchase.usdPrice = usdPrice(purchase.productId);
        if (verify) verify(purchase, std::move(onBought));
    });
    return true;
}

}  // namespace tavor
