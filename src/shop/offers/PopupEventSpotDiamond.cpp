/*
 * Sells one diamond pack in a popup by making the popup the purchase process of its pack row.
 * OnShow stores the arguments and hands the sale to the row, which calls back around the purchase
 * and once more when it is credited. A store success and the exit button both go through
 * ClearOffer, which works from the values OnShow stored.
 */
#include "shop/offers/PopupEventSpotDiamond.h"

#include <typeinfo>
#include <utility>

#include "shop/screens/ShopScreenServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// A slot value outside the three slots is taken as the icon's: nothing is
// emptied.
ESpecialOfferType SlotOfValue(std::int32_t value) {
    switch (value) {
        case static_cast<std::int32_t>(ESpecialOfferType::WorldMap):
            return ESpecialOfferType::WorldMap;
        case static_cast<std::int32_t>(ESpecialOfferType::MultiLobby):
            return ESpecialOfferType::MultiLobby;
        default:
            return ESpecialOfferType::Icon;
    }
}

}  // namespace

// Copies the wiring only. The product, sale round, once flag and slot start from their defaults
// and are filled by the copy's own OnShow.
PopupEventSpotDiamond::PopupEventSpotDiamond(const PopupEventSpotDiamond& other)
    : PopupBase(other), HookOwner(other), diamondItem(other.diamondItem), _services(other._services) {}

void PopupEventSpotDiamond::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // The copy constructor took over the source's row, so it has to be exchanged for the matching
    // row of the copy.
    diamondItem = Remap(map, diamondItem);
}

void PopupEventSpotDiamond::OnEnable() {
    if (const auto& setLocation = ShopScreenServices::Get().setShopLocation) setLocation(true);
}

void PopupEventSpotDiamond::OnDisable() {
    PopupBase::OnDisable();
    if (const auto& setLocation = ShopScreenServices::Get().setShopLocation) setLocation(false);
}

void PopupEventSpotDiamond::OnDestroy() {
    // The row was given this popup as its process. Detaching it keeps a late store answer from
    // reaching a destroyed popup.
    if (diamondItem) diamondItem->SetPurchaseProcess(nullptr);
    PopupBase::OnDestroy();
}

void PopupEventSpotDiamond::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (args == nullptr) return;
    productId = args->productId;
    bPopupOnce = args->bOnce;
    saleRound = args->saleRound;
    specialOffer = SlotOfValue(args->specialOffer);
    // Without a row nothing can be bought, but the values stored above still let the exit clear
    // the offer.
    if (!diamondItem) return;
    diamondItem->SetPurchaseProcess(this);
    diamondItem->SetData(productId, saleRound, true, [this](const std::string& sku) { OnPurchasedDiamondItem(sku); });
}

void PopupEventSpotDiamond::OnPrePurchase() { ShowBlocker(); }

void PopupEventSpotDiamond::OnPostPurchase(bool isSuccess) {
    // The blocker is lifted on success and failure alike, since OnPrePurchase raised it for both
    // outcomes.
    HideBlocker();
    if (isSuccess) ClearOffer();
}

void PopupEventSpotDiamond::OnPurchasedDiamondItem(const std::string&) {
    if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(typeid(PopupEventSpotDiamond));
}

void PopupEventSpotDiamond::OnExitButtonClicked() {
    ClearOffer();
    PopupBase::OnExitButtonClicked();
}

void PopupEventSpotDiamond::ClearOffer() {
    if (specialOffer != ESpecialOfferType::Icon && _services.deleteSpecialOffers) {
        _services.deleteSpecialOffers(specialOffer);
    }
    if (_services.setPopupClose) _services.setPopupClose(productId, saleRound);
}

}  // namespace tavor
