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
// - localized numbers in the platform account SDK's language;
// - the asset layer's restart box (an error box on the popup stack whose
//   closing restarts the game) and, for a restart in the login scene, the
//   pause of its login.
//
// Order: `RegisterLooksTemplates` before the root's own templates (a
// template registered first is kept), `AddLooksServices` and
// `AddRestartServices` into the services before they are set,
// `StartClientLooks` once the root is built, `EnsurePopupStack` when the
// login scene is built, `StopClientLooks` before the root ends (the bar's
// services point into its stores).
//
// Main thread only.
#include "engine/Resources.h"

namespace tavor {

class PropertyInfoBar;
struct GlobalServices;
struct SystemServices;

void RegisterLooksTemplates(engine::Resources& resources);
void AddLooksServices(GlobalServices& services);
void AddRestartServices(SystemServices& services);
void StartClientLooks();
// The popup stack as the login screen makes it at start-up, the navigation
// bar among its layers, unless one exists (an existing one without a bar
// gets one).
void EnsurePopupStack();
void StopClientLooks();

// The popup stack's navigation bar, or null.
PropertyInfoBar* NavigationBar();

}  // namespace tavor
