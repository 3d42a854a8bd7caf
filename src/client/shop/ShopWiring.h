#pragma once
// The shop's purchase road in the running client:
// - purchase items buy through the account facade's store (while its
//   purchase phase is idle) and hand what the store sold to the login road's
//   verification, with the product's price in US dollars from the store's
//   product list;
// - the verification is pumped every frame on the unscaled clock, so that a
//   purchase waiting for the connection goes out once the user is logged in
//   again;
// - each successful store purchase reaches the attribution service's
//   purchase event;
// - the buy rows (`BasePurchaseItem`), the wallet popup and the age question
//   get their services from the store facade, the root, the popup stack and
//   the texts while this shop lives.
//
// One shop while the login road lives (`GetInstance`): the diamond shop, the
// special offers and the spot-diamond popup make their purchase items
// through it.
//
// Main thread only. Made once the login road's verification exists, ended
// before the login road.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Error.h"
#include "engine/tasks/Lifetime.h"
#include "session/shop/StorePurchase.h"

namespace tavor {

struct ClientLogin;

class ClientShop {
public:
    explicit ClientShop(ClientLogin& login);
    ~ClientShop();
    ClientShop(const ClientShop&) = delete;
    ClientShop& operator=(const ClientShop&) = delete;

    // The shop of the running client, or null.
    static ClientShop* GetInstance();

    void ShowErrorBox(const Error& error) const;

    // A purchase of the store's product in a sale round (0: a plain diamond
    // pack). An item outliving the shop buys nothing more.
    std::unique_ptr<StorePurchase> MakePurchaseItem(const std::string& productId, std::int32_t saleRound) const;

private:
    ClientLogin& _login;
    engine::Subscription _pump;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A purchase the verification credited on its retry after a login, when the
// view that bought it is long gone: every open offer panel counts it as its
// rows' purchases do, the special-offer store's slot counts it too (and drops
// a used-up offer), and a spot-diamond offer marks the running spot-diamond
// event sold out once used up.
void CountRetryCreditedPurchase(const VCPurchase& purchase);

}  // namespace tavor
