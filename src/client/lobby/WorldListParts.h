#pragma once
// The lobby's world list as the client builds it: the panel's objects under
// the lobby template's "NaviWorldList" (list, blank area, closing animator,
// reward-box sequence, portrait, coming-soon row, the event worlds' row), the
// world row template "WorldListSlotView" of the built-in bundle
// "navigation", and the doors of
// the panel, its list and rows over the application root, the popup stack,
// the game server and the lobby world.
//
// Main thread only: runs inside the lobby scene's build.
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace tavor {

class LobbyWorld;
class NaviWorldList;

inline constexpr const char* kWorldListBundle = "navigation";
inline constexpr const char* kWorldListRowAsset = "WorldListSlotView";

// Registers the world row template in the built-in bundle (once).
void RegisterWorldListSlotView(engine::Resources& resources);

// Adds the panel and its parts to `naviObj`.
NaviWorldList* BuildWorldListObjects(engine::GameObject& naviObj);

// Fills the panel's, list's and rows' doors; `world` moves the map.
void WireWorldList(NaviWorldList& panel, LobbyWorld* world);

}  // namespace tavor
