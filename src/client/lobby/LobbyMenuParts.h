#pragma once
// The lobby's side menu and bottom menu as the client builds them: their
// objects in the lobby world's template, their services over the root's
// stores, the popup stack and the event registry, and the lobby's log lines
// of what its menus reached. Also the services of the top bar's shop tags.
//
// Main thread only: the builders run inside the engine's scene load.
#include "engine/GameObject.h"
#include "ui/navigation/LobbyGNBNotificationBadge.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyScene.h"

namespace tavor {

class LobbyMenu;
class ProfileIcon;
class LobbyBottomMenu;

// A player's picture on `object`: its back image there, the character
// portrait on a "Picture" child, the downloaded picture on a "Remote" one.
ProfileIcon* AddProfileIcon(engine::GameObject& object);

// The side menu and the bottom menu under the template's top object.
void BuildLobbyMenuObjects(engine::GameObject& top);

// The bottom menu (shop, scout, buddy, friends, versus, stage) under
// `parent`, for that game mode; its services are set by `WireLobbyMenus`
// or `BottomMenuServices`.
LobbyBottomMenu* BuildLobbyBottomMenu(engine::GameObject& parent, proto::GameMode mode);
LobbyBottomMenu::Services BottomMenuServices();

// Sets the menus' services found below `top`.
void WireLobbyMenus(engine::GameObject& top);

// Logs "lobby: menus started ..." and, once the badge store's next answer
// came, "lobby: badges ...".
void LogLobbyMenus(LobbyScene& scene);

// The top bar's shop tags over the root's stores and the event registry.
LobbyGNBNotificationBadge::Services GnbBadgeServices();

}  // namespace tavor
