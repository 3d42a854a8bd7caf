#pragma once
// The badge views in the running client: the badge services over the root's
// player data, master data, texts, pictures and connection; the detail and
// gain popups' templates; a badge icon laid out for any screen.
//
// Main thread only.
#include "characters/badges/BadgeIcon.h"
#include "characters/badges/BadgeServices.h"
#include "engine/Resources.h"

namespace tavor {

class Global;

// The services read `root` at each call: clear them before it ends.
BadgeServices BadgeRootServices(Global& root);
void RegisterBadgePopupTemplates(engine::Resources& resources);
// A badge icon with three medal and grade objects, a background, a picture
// and a serial label, under `parent`.
BadgeIcon* BuildBadgeIcon(engine::GameObject& parent, const char* name);

}  // namespace tavor
