#pragma once
// The stage scene's item parts: the in-game item slots of the display's
// slot row (`PuxsPanelPlay.activeItemSlots`) and the pause controller on the
// popup stack's show and close events, with their services over the
// application root, the player data, the event registry and the top bar.
// Also the services a stage-ready item slot takes from the root, and the
// item analytics of the field, the display and the in-game item screen.
//
// Main thread only: runs inside the stage scene's build.
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "stage/field/PuxsGameFieldDoors.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/PuxsGameItemSlot.h"

namespace tavor {

inline constexpr int kStageActiveItemSlotCount = 4;

// Adds the slots under the display and the controller under `sceneRoot`.
void BuildStageSceneItems(engine::GameObject& sceneRoot, PuxsPanelPlay& panel);

// A stage-ready slot's services over the root (the ready-item discount,
// texts, icons, sounds and the top bar's diamond shop).
PuxsGameItemSlot::Services StageReadyItemSlotServices();

// The stage's analytics events with their reasons by name ("G_BUY_ITEM",
// "U_BUY_INGAME_ITEM"): queued for the next flush; a reason the analytics
// do not know is logged and dropped.
void TrackStageItemEvent(const std::string& reason, proto::ItemCode item, std::int32_t quantity, std::int32_t world,
                         std::int32_t chapter, proto::GameMapType mapType);
void TrackStagePropertyEvent(proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                             std::int32_t balance, const std::string& detail);
void TrackStageDiamondsEvent(const std::string& reason, const std::string& detail);

// The field's ready-item and paid bonus-stage analytics and the coin
// balance they report.
void SetFieldItemAnalytics(PuxsGameFieldDoors& doors);
// The in-game item screen's ties to the running stage: its buy and use
// analytics and the skill button's full-gauge effect restarted after the
// skill-full item.
void SetItemSceneStageHooks(PopupActiveItemScene::Services& services);

}  // namespace tavor
