#pragma once
// The lobby's bonus-stage icon and the castle of a world's last chapter as
// the running client serves them: the icon follows the root's bonus-stage
// store and the tutorial progress and opens the shop on its diamond page
// (where the bonus-stage banner leads into the stage); the castle takes its
// flag from the sprite resource and its sound from the sound manager.
//
// Main thread only.
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "world/map/chapters/LobbyCastle.h"

namespace tavor {

LobbyBonusStageIcon::Services BonusStageIconServices();

LobbyCastle::Services CastleServices();

}  // namespace tavor
