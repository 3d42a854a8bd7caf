#pragma once
// The lobby world's hooks of its post-game sequences and entry checks, over
// the application root, the popup stack, the navigation bar and the
// analytics wrapper. The tutorial engine's hooks stay unset until it exists.
//
// Main thread only.
#include "world/lobby/LobbyWorld.h"

namespace tavor {

void AddPostGameHooks(LobbyWorld::Services& services);

}  // namespace tavor
