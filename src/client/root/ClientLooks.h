#pragma once
// What the player sees around every screen, as the assembly wires it:
// - the root's loading indicator (`Indicator`: blocker, small and full
//   views, progress bar and percentage; the full view mutes sound while it
//   shows) as the global object's indicator template;
// - the shared sprite, colour and model resources from their data
//   (ScreenResources.h);
// - the navigation bar, one for the whole application, owned by the popup
//   stack (which shows it over the popups that want it and in the lobbies),
//   its services from the root, and the root's counter hooks feeding it the
//   player data's balances;
// - localized numbers in the platform account SDK's language.
//
// Order: `RegisterLooksTemplates` before the root's own templates (a
// template registered first is kept), `AddLooksServices` into the services
// before they are set, `StartClientLooks` once the root is built,
// `StopClientLooks` before the root ends (the bar's services point into its
// stores). The popup stack's template builds its bar with
// `BuildNavigationBar`.
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

class PopupManager;
class PropertyInfoBar;
struct GlobalServices;

void RegisterLooksTemplates(engine::Resources& resources);
void AddLooksServices(GlobalServices& services);
void StartClientLooks();
void StopClientLooks();
// The navigation bar among the popup stack's layers, hidden.
PropertyInfoBar* BuildNavigationBar(PopupManager& stack);

// The popup stack's navigation bar, or null.
PropertyInfoBar* NavigationBar();

}  // namespace tavor
