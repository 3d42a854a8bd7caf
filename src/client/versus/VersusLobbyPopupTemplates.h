#pragma once
// The versus lobby's season-change popup on the client: the built-in
// template "Prefabs/Common/LeagueChange2" (figures, notice, OK, the in-clip
// and the trophy clips) with its services from the application root, the
// character manager, the sound and the analytics recorder.
//
// Main thread only. The services are read when a popup is made from the
// template.
#include <functional>
#include <string>

#include "engine/Resources.h"
#include "versus/league/LeagueChange2.h"

namespace tavor {

void RegisterVersusLobbyPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; `services` runs once per popup made.
void RegisterVersusLobbyPopupTemplates(engine::Resources& resources,
                                       std::function<LeagueChange2::Services()> services);
LeagueChange2::Services LeagueChangeRootServices();
// "LeagueChange2".
std::string LeagueChange2PopupName();

}  // namespace tavor
