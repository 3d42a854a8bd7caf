#pragma once
// The counting events' screens on the client, built-in templates
// "Prefabs/Common/<name>": the collect-stars and virus-removal popups (the
// gauge with three step slots, one item view each, the time left), their
// step tooltips, and the lobby icons "MenuIcon_CollectStars" and
// "MenuIcon_VirusRemoval". Claims go through the loaded scene's event
// requests.
//
// Main thread only. The services are read when a popup is made from its
// template.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "events/counting/CountingEventServices.h"
#include "events/counting/EventRewardItemInfo.h"

namespace tavor {

inline constexpr int kCountingEventSlots = 3;

// One event reward item view (icon, quantity, heart time holder) under
// `parent`.
EventRewardItemInfo* BuildEventRewardItemInfo(engine::GameObject& parent, const std::string& name = "Item");

// Services of the running client.
CountingEventServices ClientCountingEventServices();

void RegisterCountingEventTemplates(engine::Resources& resources);
// The same with services of the caller's; each runs once per popup made.
void RegisterCountingEventTemplates(engine::Resources& resources, std::function<CountingEventServices()> services);

}  // namespace tavor
