#pragma once

namespace tavor {

class LobbyMenu;

// The arguments the side menu gives the settings and missions popups.
struct LobbyMenuPopupArgs {
    LobbyMenu* menu = nullptr;
};

}  // namespace tavor
