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
#include "engine/GameObject.h"

namespace tavor {

class LoadingIndicator;
class PuxsPanelPlay;
class PuxsStageLink;

// The scene's room leave, indicator and scene switch (the result panel's
// own); they must outlive the scene's objects.
struct StageSceneRewardsRoads {
    PuxsStageLink* link = nullptr;
    LoadingIndicator* indicator = nullptr;
    std::function<void(SCENE_TYPE type)> goToScene;
};

void BuildStageRewards(engine::GameObject& canvas, PuxsPanelPlay& panel, StageSceneRewardsRoads roads);

}  // namespace tavor
