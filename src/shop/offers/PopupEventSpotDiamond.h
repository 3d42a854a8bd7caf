#pragma once
// The popup of one spot-diamond offer: a single diamond pack row bought
// through the purchase pipeline. While shown the player is in the shop.
// A purchase holds the input blocker until the store answers; a store sale
// clears the offer, and the game server's credit force-closes every such
// popup (result FORCE). A failed or cancelled purchase leaves it open. The
// exit clears the offer and closes with EXIT.
//
// Clearing the offer reports it closed to the server and, unless it came
// from the lobby icon's slot, empties that slot of the offer store.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/NotificationCounters.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "shop/screens/DiamondShop.h"
#include "ui/popup/LobbyMenuPopupArgs.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventSpotDiamond : public PopupBase, public HookOwner, public BasePurchaseItem::PurchaseProcess {
public:
    using Args = SpotDiamondPopupArgs;

    struct Services {
        // `GlobalSpecialOffers.DeleteSpecialOffers` of the slot and
        // `GlobalSpecialOffers.SetPopupClose` of the sale.
        std::function<void(ESpecialOfferType slot)> deleteSpecialOffers;
        std::function<void(const std::string& productId, std::int32_t saleRound)> setPopupClose;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("deleteSpecialOffers", deleteSpecialOffers).Need("setPopupClose", setPopupClose);
        }
    };

    PopupEventSpotDiamond() = default;
    PopupEventSpotDiamond(const PopupEventSpotDiamond& other);

    engine::Ref<ShopDiamondItem> diamondItem;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PopupEventSpotDiamond"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    void OnPrePurchase() override;
    void OnPostPurchase(bool isSuccess) override;
    // The pack row's handler once the game server credited the purchase.
    void OnPurchasedDiamondItem(const std::string& sku);

    const std::string& ProductId() const { return productId; }
    std::int32_t SaleRound() const { return saleRound; }
    bool PopupOnce() const { return bPopupOnce; }
    ESpecialOfferType Slot() const { return specialOffer; }

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ClearOffer();

    Services _services;
    std::string productId;
    std::int32_t saleRound = 0;
    bool bPopupOnce = false;
    ESpecialOfferType specialOffer = ESpecialOfferType::Icon;
};

}  // namespace tavor
