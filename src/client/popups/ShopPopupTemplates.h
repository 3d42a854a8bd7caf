#pragma once
// The shop's built-in popup templates: the yen store's age question and the
// platform wallet's balance.
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

void RegisterShopPopupTemplates(engine::Resources& resources);

}  // namespace tavor
