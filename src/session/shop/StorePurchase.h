#pragma once
// One product bought with real money: the platform store buys it, then the
// game server verifies the purchase and credits the diamonds. The diamond
// packs, the special offers and the spot-diamond pack each make one for
// their product and sale round (0 for a plain diamond pack).
//
// - A purchase starts only while the store's purchase phase is idle; the
//   store's failure ends it with the store's code and nothing goes to the
//   game server.
// - The store's success hands the purchase (product, its price in US dollars
//   from the store's product list, sale round) to the verification, which
//   waits for the connection and the login, sends `VerifyVCPurchaseReq`,
//   keeps the store's phase and shows the error box of a failed answer.
//
// Threading and re-entrancy: main thread only; the store and the
// verification answer in later frames. A purchase the store has taken is
// verified even when this item is gone by then (the player has paid); only
// its owner's callbacks are dropped with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Error.h"
#include "foundation/RequiredHooks.h"
#include "session/shop/PurchaseLedger.h"
#include "session/shop/PurchaseVerification.h"

namespace tavor {

class StorePurchase final : public HookOwner {
public:
    using StoreResult = std::function<void(ErrorCode code)>;

    // All required.
    struct Services {
        // The platform store buys the product; NONE when bought.
        std::function<void(const std::string& productId, StoreResult onDone)> purchase;
        // The product's price in US dollars by the store's product list; 0
        // when the list does not hold it.
        std::function<double(const std::string& productId)> usdPrice;
        // No purchase or recovery is under way (the purchase phase is None).
        std::function<bool()> isPurchaseIdle;
        // The game server's verification of a bought purchase; `onBought`
        // runs when it is credited.
        std::function<void(const VCPurchase& purchase, PurchaseVerification::Bought onBought)> verify;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("purchase", purchase)
                .Need("usdPrice", usdPrice)
                .Need("isPurchaseIdle", isPurchaseIdle)
                .Need("verify", verify);
        }
    };

    StorePurchase(std::string productId, std::int32_t saleRound, Services services);
    ~StorePurchase() override;
    StorePurchase(const StorePurchase&) = delete;
    StorePurchase& operator=(const StorePurchase&) = delete;

    std::string HookOwnerName() const override { return "StorePurchase"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    const std::string& productId() const { return _productId; }
    std::int32_t saleRound() const { return _saleRound; }

    // Buys the product. `onBought` gets the purchase once the game server
    // credited it; `onStoreFailed` the store's code when the store did not
    // sell it. False, with nothing started, while another purchase or a
    // recovery is under way.
    bool Purchase(PurchaseVerification::Bought onBought, StoreResult onStoreFailed);

private:
    std::string _productId;
    std::int32_t _saleRound = 0;
    Services _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
