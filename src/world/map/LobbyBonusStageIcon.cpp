/*
 * Refreshing, showing and hiding the icon have no effect here.
 */
#include "world/map/LobbyBonusStageIcon.h"

namespace tavor {

void LobbyBonusStageIcon::RefreshUI() {}

void LobbyBonusStageIcon::Show(IconState /*state*/) {}

void LobbyBonusStageIcon::Hide() {}

}  // namespace tavor
