#pragma once
// The shop's built-in popup templates: the yen store's age question, the
// platform wallet's balance, the shop and its confirmations, and the
// spot-diamond offer (one pack row over the root's offer store).
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

void RegisterShopPopupTemplates(engine::Resources& resources);

}  // namespace tavor
