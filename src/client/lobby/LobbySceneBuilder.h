#pragma once
// The lobby scene as the client builds it: `LobbyScene` and the lobby
// world (LobbySceneParts.h), whose post-game sequences and entry checks run
// on the login road's tutorial table, network recovery and events.
//
// Main thread only: the builder runs inside the engine's scene load.
#include "engine/GameObject.h"

namespace tavor {

struct ClientLogin;

// Adds the lobby's root component and objects below its root (which has no
// root component yet), on the root's player data; `login` may be null.
void BuildLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login);

}  // namespace tavor
