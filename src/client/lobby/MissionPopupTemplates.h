#pragma once
// The missions popup on the client: the built-in template
// "Prefabs/Common/PopupMission" with its row template (a child kept
// inactive) and the services from the application root, the game-server
// facade, the navigation bar and the analytics recorder.
//
// Main thread only. The services are read when a popup is made from the
// template.
#include <functional>

#include "engine/Resources.h"
#include "popups/missions/PopupMission.h"

namespace tavor {

void RegisterMissionPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; `services` runs once per popup made.
void RegisterMissionPopupTemplates(engine::Resources& resources, std::function<PopupMission::Services()> services);
// The root's services (what the client's template is given).
PopupMission::Services MissionRootServices();

}  // namespace tavor
