#pragma once
// The built-in templates of the popups a single-player stage opens during
// play: "Prefabs/Common/PopupActiveItemScene" (the in-game item screen),
// "Prefabs/Common/PopupPauseMenu" and "Prefabs/Common/PopupGameMissionNotice",
// with their services set from the application root. `login`, when given,
// confirms the diamonds an item purchase spent; without it a purchase's
// transaction waits for the next login's retry.
//
// Also the board's and the play panel's doors to these popups
// (StagePanelPopups.h), for the stage scene's assembly.
//
// Main thread only.
#include "engine/Resources.h"
#include "stage/board/PuxsBoardDoors.h"

namespace tavor {

struct ClientLogin;
class PuxsPanelPopups;

void RegisterInGamePopupTemplates(engine::Resources& resources, ClientLogin* login = nullptr);

// The process-wide panel door (mission notice, pause menu, the item
// screen's end at the result) and the board's item-target doors.
PuxsPanelPopups& InGamePanelPopups();
void FillInGameItemDoors(PuxsBoardDoors& doors);

}  // namespace tavor
