#pragma once
// The shop's built-in popup templates: the yen store's age question and the
// platform wallet's balance.
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "shop/offers/BaseSpecialOfferView.h"

namespace tavor {

void RegisterShopPopupTemplates(engine::Resources& resources);
// The parts every offer view's template has, as children of `go`.
void FillOfferParts(engine::GameObject& go, BaseSpecialOfferView& view);

}  // namespace tavor
