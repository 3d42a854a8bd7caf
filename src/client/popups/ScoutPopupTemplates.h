#pragma once
// The scout on the client: the built-in templates "ScoutPopup" (two
// machines, the pay buttons and prices, the banner, the draw's decoration)
// "PopupConfirmPurchase_Scout" and the stand-alone "PopupConfirmScout", with
// the scout's services from the application root and the login road.
//
// Main thread only. The services are set when the templates are registered
// and read when a screen is made.
#include "characters/scout/ScoutPopup.h"
#include "engine/Resources.h"

namespace tavor {

struct ClientLogin;

ScoutServices ScoutRootServices(ClientLogin* login);
void RegisterScoutPopupTemplates(engine::Resources& resources, ClientLogin* login);
// The open scout screen, if any, shows the scout tickets held now.
void UpdateOpenScoutTicketCount();

}  // namespace tavor
