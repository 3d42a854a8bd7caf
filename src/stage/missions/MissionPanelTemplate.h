#pragma once
// The built-in mission panels of the bonus and hidden stages, in the shape
// the heads-up display expects of a loaded mission template: the panel on
// the root, its single block, and
// - bonus: the round animation, the coin and round texts, the coin icon and
//   its gain effect, and the viruses-cleared gauge;
// - hidden: three blocks for several targets, the targets-cleared gauge and
//   the reward box.
// Each gauge has its fill and three marks. `MissionPanelName` gives the
// template names ("Mission_BonusStage", "Mission_HiddenStage").
//
// Threading: main thread only.
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

enum class MissionPanelKind { BonusStage, HiddenStage };

std::string_view MissionPanelName(MissionPanelKind kind);

// Adds the panel and its parts to `root` (given its rectangle when it has
// none); returns the panel, which still needs its services.
PuxsGameMission_Base* FillMissionPanel(MissionPanelKind kind, engine::GameObject& root);
// Builds the panel under `parent` (a root of the active scene when null).
PuxsGameMission_Base* BuildMissionPanel(MissionPanelKind kind, engine::Transform* parent = nullptr);

}  // namespace tavor
