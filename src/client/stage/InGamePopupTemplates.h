#pragma once
// The built-in templates of the popups a single-player stage opens during
// play: "Prefabs/Common/PopupActiveItemScene" (the in-game item screen),
// "Prefabs/Common/PopupPauseMenu" and "Prefabs/Common/PopupGameMissionNotice",
// with their services set from the application root.
//
// Also the board's and the play panel's doors to these popups
// (StagePanelPopups.h), for the stage scene's assembly.
//
// Main thread only.
#include "engine/Resources.h"
#include "stage/board/PuxsBoardDoors.h"

namespace tavor {

class PuxsPanelPopups;

void RegisterInGamePopupTemplates(engine::Resources& resources);

// The process-wide panel door (mission notice, pause menu, the item
// screen's end at the result) and the board's item-target doors.
PuxsPanelPopups& InGamePanelPopups();
void FillInGameItemDoors(PuxsBoardDoors& doors);

}  // namespace tavor
