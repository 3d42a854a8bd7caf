#pragma once
// The event-stage screens' built-in templates: the event-stage popup, its
// round-reward popup and tooltip, the lobby icon "MenuIcon_EventStage" and
// its gauge (downloadable popup assets of bundle "popup.eventstage"), and
// the sample skin's pictures; with the services they run on.
//
// Main thread only.
#include <memory>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "events/stage/EventStageServices.h"

namespace tavor {

// The services of the event-stage screens over the application root.
EventStageServicesPtr EventStageRootServices();
// Before the popup stack is made: it reads the downloadable-popup table once.
void RegisterEventStagePopupTemplates(engine::Resources& resources);

// The lobby's event-stage icon under `placeHolder`: made when an event-stage
// event runs and none is there (hidden until its ProcessInit has run, then
// shown), removed when none runs.
void RefreshEventStageIcon(engine::Transform& placeHolder);

}  // namespace tavor
