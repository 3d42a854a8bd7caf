#pragma once
// The purchase confirmation of in-game items, a popup of the shop opened by
// name: the argument it is opened with. It closes with OK when the player
// confirms; any other result declines.
#include <cstdint>
#include <vector>

#include "Common.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr const char* kPopupConfirmItemPurchase = "PopupConfirmItemPurchase";

struct PopupConfirmItemPurchaseArgs {
    struct ItemData {
        std::vector<proto::ItemCode> itemCodeList;
        std::int32_t price = 0;
    };
    ItemData itemData;
};

}  // namespace tavor
