#pragma once
// The shop's built-in popup templates: the yen store's age question, the
// platform wallet's balance, the shop and its confirmations, and the
// spot-diamond offer (one pack row over the root's offer store).
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shop/offers/BaseSpecialOfferView.h"

namespace tavor {

class PopupConfirmPurchase;

// The purchase confirmation's layout on `popup`'s object (the scout's
// confirmation shares it).
void LayConfirmPurchase(engine::GameObject& go, PopupConfirmPurchase& popup);

void RegisterShopPopupTemplates(engine::Resources& resources);
// The parts every offer view's template has, as children of `go`.
void FillOfferParts(engine::GameObject& go, BaseSpecialOfferView& view);

}  // namespace tavor
