#pragma once
// The stage scene's item parts: the in-game item slots of the display's
// slot row (`PuxsPanelPlay.activeItemSlots`) and the pause controller on the
// popup stack's show and close events, with their services over the
// application root, the player data, the event registry and the top bar.
// Also the services a stage-ready item slot takes from the root.
//
// Main thread only: runs inside the stage scene's build.
#include "engine/GameObject.h"
#include "stage/items/PuxsGameItemSlot.h"

namespace tavor {

class PuxsPanelPlay;

inline constexpr int kStageActiveItemSlotCount = 4;

// Adds the slots under the display and the controller under `sceneRoot`.
void BuildStageSceneItems(engine::GameObject& sceneRoot, PuxsPanelPlay& panel);

// A stage-ready slot's services over the root (the ready-item discount,
// texts, icons, sounds and the top bar's diamond shop).
PuxsGameItemSlot::Services StageReadyItemSlotServices();

}  // namespace tavor
