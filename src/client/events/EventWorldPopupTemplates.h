#pragma once
// The event world's popups on the client, built-in templates
// "Prefabs/Common/<name>": the event reward (four item slots), the bonus
// star-piece reward (progress bar and text, the current and next reward's
// item, the normal and completed states, the receive button; claims go
// through the event world's requests). The hint's tip popup is among the
// tutorial popups.
//
// Main thread only. The services are read when a popup is made from its
// template.
#include <functional>

#include "engine/Resources.h"
#include "popups/events/PopupEventReward.h"
#include "events/world/PopupEventWorldBonusReward.h"

namespace tavor {

inline constexpr int kEventRewardSlots = 4;

void RegisterEventWorldPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; each runs once per popup made.
void RegisterEventWorldPopupTemplates(engine::Resources& resources,
                                      std::function<PopupEventReward::Services()> rewardServices,
                                      std::function<PopupEventWorldBonusReward::Services()> bonusServices);

}  // namespace tavor
