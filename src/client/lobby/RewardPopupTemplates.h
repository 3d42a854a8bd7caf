#pragma once
// Built-in templates "Prefabs/Common/<name>" of the map's reward popups:
// crossway box, open notices, chapter-clear character and item, tooltip,
// hidden-stage clear reward, question-box reward and key-box table.
//
// Threading: main thread only. The services are asked for when a popup is
// made from its template.
#include <functional>

#include "engine/Resources.h"
#include "popups/rewards/RewardPopupServices.h"

namespace tavor {

// The reward popups' services of the application root: the player data and
// master data, a reward helper over the player data owned by the popup,
// sound through the sound manager; analytics not reported.
void RegisterRewardPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; `services` runs once per popup made.
void RegisterRewardPopupTemplates(engine::Resources& resources, std::function<RewardPopupServices()> services);

}  // namespace tavor
