#pragma once
// The scout's views and the special-offer popups as built-in templates: the
// rates popup and its detail page, the result container with its character,
// item and costume views and the costume-ticket picker (the scout screen
// embeds them: `BuildScoutResultViews`), the offer popup with its league
// templates, the two contents popups and the paid-character popup.
//
// Main thread only.
#include "characters/scout/info/PopupScoutInfo.h"
#include "characters/scout/result/ScoutResult.h"
#include <string>

#include "engine/Resources.h"

namespace tavor {

struct ScoutResultViews {
    ScoutResult* result = nullptr;
    ScoutCostumeTicket* costumeTicket = nullptr;
};
// The result container (hidden) and the picker (hidden) under `parent`.
ScoutResultViews BuildScoutResultViews(engine::Transform* parent);

// The received-character view (hidden) under `parent`, named `name`.
RewardCharacter* BuildRewardCharacterView(engine::GameObject& parent, const std::string& name);
// The doctor machine's detail page as a hidden panel under `parent`, named
// `name` (shown and hidden by the scout screen, not the popup stack).
PopupDoctorScoutDetailInfo* BuildDoctorScoutDetailInfo(engine::GameObject& parent, const std::string& name);
// A character's skill description (frame, text, stage info) under `parent`.
CharacterSkillInfo* BuildCharacterSkillInfo(engine::GameObject& parent, const std::string& name);

void RegisterScoutViewTemplates(engine::Resources& resources);

}  // namespace tavor
