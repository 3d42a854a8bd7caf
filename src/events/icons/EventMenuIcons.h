#pragma once
// The lobby's icons of the open events: each event whose type has an icon
// template ("MenuIcon_" + type name, in the built-in popup folder) gets one
// instance under the menu's icon holder, named as its template, shown while
// the event is open (from its start until its close) and hidden otherwise.
//
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

// "MenuIcon_CollectStars".
std::string EventMenuIconName(std::string_view eventType);
// The template path of that icon.
std::string EventMenuIconTemplate(std::string_view eventType);

// Places and shows or hides the icons of the registry's events under
// `placeHolder`; nothing without a registry.
void RefreshEventMenuIcons(engine::Transform& placeHolder, engine::Resources& resources,
                           std::optional<ServerTime> now);

}  // namespace tavor
