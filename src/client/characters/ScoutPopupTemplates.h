#pragma once
// The scout on the client: the built-in templates "ScoutPopup" (two
// machines, the pay buttons and prices, the banner, the draw's decoration)
// "PopupConfirmPurchase_Scout" and the stand-alone "PopupConfirmScout", with
// the scout's services from the application root and the login road.
//
// Main thread only. The services are installed by `ScoutPopupDoors` and read
// when a screen is made.
#include "characters/scout/ScoutPopup.h"
#include "engine/Resources.h"

namespace tavor {

class Global;
struct ClientLogin;

// The services read `root` at each call: clear them before it ends.
ScoutServices ScoutRootServices(Global& root, ClientLogin* login);
void RegisterScoutPopupTemplates(engine::Resources& resources);

// Installs the scout's services and its views' services while it lives;
// made once the root is built, ended before the root ends.
class ScoutPopupDoors {
public:
    ScoutPopupDoors(Global& root, ClientLogin* login);
    ~ScoutPopupDoors();
    ScoutPopupDoors(const ScoutPopupDoors&) = delete;
    ScoutPopupDoors& operator=(const ScoutPopupDoors&) = delete;
};
// The open scout screen, if any, shows the scout tickets held now.
void UpdateOpenScoutTicketCount();

}  // namespace tavor
