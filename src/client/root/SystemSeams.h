#pragma once
// The system manager's hooks that reach the Android activity, the analytics
// wrapper, the platform account and the management-server client; the
// system browser that the browser links, the web links and the update box
// open pages in; and the templates of the boxes the system manager opens.
//
// The in-app web view has no implementation in this client: its hooks stay
// empty (the system manager then shows no page).
//
// Main thread only.
#include <string_view>

#include "engine/Resources.h"
#include "ui/system/SystemManager.h"

namespace tavor {

struct ClientLogin;

// Fills `services` (all but the restart steps, the web view and the hooks
// the assembly sets itself). `login`, when given, must outlive the system
// manager's use of the hooks; without it the service state reads as
// unavailable.
void AddSystemSeams(SystemServices& services, const ClientLogin* login);

// An https address opens in the system browser through the activity; any
// other is refused and logged without its query.
void OpenInSystemBrowser(std::string_view url);

// The message, error, network-error, maintenance and client-update boxes.
void RegisterSystemBoxTemplates(engine::Resources& resources);

}  // namespace tavor
