#pragma once
#include <cstdint>
#include <string>

namespace tavor {

class LobbyMenu;

// The arguments the side menu gives the settings and missions popups.
struct LobbyMenuPopupArgs {
    LobbyMenu* menu = nullptr;
};

// The spot-diamond offer popup's arguments: the store slot the offer is
// held in (an `ESpecialOfferType` value: icon 0, world map 1, versus lobby
// 2), its sale, and whether the offer shows once.
struct SpotDiamondPopupArgs {
    std::int32_t specialOffer = 0;
    std::string productId;
    std::int32_t saleRound = 0;
    bool bOnce = false;
};

}  // namespace tavor
