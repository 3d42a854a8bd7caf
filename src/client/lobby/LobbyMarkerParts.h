#pragma once
// The player's marker on the lobby map and the portraits that stand for the
// player: the marker's object (its body, the portrait and the tap that opens
// the current stage), its services over the root, and the world list's
// my-position portrait, refreshed from the side menu's button.
//
// Main thread only: built inside the lobby scene's load.
#include <functional>

#include "engine/GameObject.h"
#include "world/map/LobbyCharacter.h"

namespace tavor {

class LobbyWorld;

// The marker under the map's object.
LobbyCharacter* BuildLobbyMarker(engine::GameObject& mapObj);
LobbyCharacter::Services LobbyMarkerServices();

// The world list's portrait: the side menu's button kind, a mark only.
void BuildWorldListMyPos(engine::GameObject& myPos);
// The world list's `refreshMyPosImage`: the player's picture through the
// lobby's side menu, once the lobby has started.
std::function<void(engine::GameObject& myPos)> WorldListMyPosRefresher(LobbyWorld* world);

}  // namespace tavor
