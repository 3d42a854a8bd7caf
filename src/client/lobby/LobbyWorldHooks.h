#pragma once
// The lobby world's hooks of its post-game sequences and entry checks, over
// the application root, the login road, the popup stack, the navigation bar
// and the analytics wrapper.
//
// Main thread only.
#include "world/lobby/LobbyWorld.h"

namespace tavor {

struct ClientLogin;

void AddPostGameHooks(LobbyWorld::Services& services);
// `login` (the login road's tutorial table, network recovery, events) may
// be null: what needs it stays unset.
void AddEntryCheckHooks(LobbyWorld::Services& services, const ClientLogin* login);

}  // namespace tavor
