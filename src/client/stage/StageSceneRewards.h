#pragma once
// The stage scene's hidden-stage hand-out: the controller on its own object
// below the canvas, set as the play panel's `hiddenStageReward`, with its
// services over the player data, the popup stack, the sound manager and the
// analytics wrapper. The reward helper it applies rewards through lives on
// the same object and ends with the scene.
//
// Main thread only: runs inside the stage scene's build.
#include <functional>

#include "app/scene/SceneType.h"
#include "client/stage/StageSceneMissions.h"
#include "engine/GameObject.h"
#include "popups/stage/results/ResultPopupServices.h"

namespace tavor {

class LoadingIndicator;
class PuxsPanelPlay;
class PuxsStageLink;

// The scene's room leave and indicator (the result panel's own); they must
// outlive the scene's objects.
struct StageSceneRewardsRoads {
    PuxsStageLink* link = nullptr;
    LoadingIndicator* indicator = nullptr;
};

void BuildStageRewards(engine::GameObject& canvas, PuxsPanelPlay& panel, StageSceneRewardsRoads roads);

// The result popups' ties to the running stage: the mission view of the
// continue offer and of the bonus-stage clear (a copy of the panel in
// `missions`), the offer's question-box icon, the clear's coins flying onto
// the top bar, and the map's result background, overlay and figure.
void SetResultPopupStageHooks(ResultPopupServices& services, const StageMissionSlot& missions);

}  // namespace tavor
