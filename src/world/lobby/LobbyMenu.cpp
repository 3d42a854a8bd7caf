#include "world/lobby/LobbyMenu.h"

namespace tavor {

void LobbyMenu::OnStart(LobbyWorld* /*lobbyWorld*/) {}

void LobbyMenu::ShowMyPosButton(bool /*show*/, bool /*isLeftButton*/) {}

bool LobbyMenu::IsMyPosButtonShown() const { return {}; }

bool LobbyMenu::IsMyPosButtonLeft() const { return {}; }

void LobbyMenu::OnClickMyPos() {}

}  // namespace tavor
