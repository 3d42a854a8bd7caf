#pragma once
// The login bonus on the client: the built-in template
// "Prefabs/Common/PopupLoginBonus" with its services from the application
// root and the event registry, and the built-in skin "login_bonus_normal" of
// bundle "login.bonus" (a 7-day and a 14-day card), listed in the
// downloadable-popup table.
//
// Main thread only. The services are read when a popup is made from the
// template. Register before the popup stack is made: the stack reads the
// downloadable-popup table once, when it wakes.
#include <functional>
#include <string_view>

#include "engine/Resources.h"
#include "popups/loginbonus/PopupLoginBonus.h"

namespace tavor {

// The template, with the root's services, and the skin.
void RegisterLoginBonusPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; `services` runs once per popup made.
void RegisterLoginBonusPopupTemplates(engine::Resources& resources,
                                      std::function<PopupLoginBonus::Services()> services);
// The skin asset alone, and its entry in the downloadable-popup table (a
// skin registered already is kept).
void RegisterLoginBonusSkins(engine::Resources& resources);
// Adds `asset` -> `bundle` to the downloadable-popup table (a text resource
// of JSON); names listed already keep their bundle.
void ListDownloadablePopupAsset(engine::Resources& resources, std::string_view asset, std::string_view bundle);

}  // namespace tavor
