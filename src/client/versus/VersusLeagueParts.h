#pragma once
// The league views as the client builds them: the services they read over
// the application root (master data, player data, play session, texts, item
// pictures, sounds), the lobby's league badge with its emblem, texts and
// button, and the league list's opening by name.
//
// Main thread only: built inside a scene's build.
#include "engine/GameObject.h"
#include "versus/league/LeagueViewServices.h"

namespace tavor {

class PuxmLeagueInfoItem;
class PuxmMainLeagueInfo;
enum class LeagueInfoItemType : std::int32_t;

inline constexpr const char* kPopupLeagueInfo = "PopupLeagueInfo";

// The services over the running client.
LeagueViewServices LiveLeagueViewServices();

// Opens the league list (not dimmed, default depth) when the popup stack can
// make it; without its template it logs a warning and opens nothing.
void OpenLeagueList();

// One league row under `parent` (`name`), every view made, services set.
PuxmLeagueInfoItem* BuildLeagueInfoItem(engine::GameObject& parent, const char* name, LeagueInfoItemType type);

// The badge under `parent` ("PuxmMainLeagueInfo"), services set.
PuxmMainLeagueInfo* BuildMainLeagueInfo(engine::GameObject& parent);

}  // namespace tavor
