#pragma once
// The stage popups as the single-player play panel and board reach them:
// the mission notice and the pause menu through GamePopupHelper (under the
// event world's names on an event-world map), and the open in-game item
// popup (its end at the stage's result, the piece a tap picked).
//
// Threading: main thread only.
#include "board/pieces/PuxGameBaseObj.h"
#include "stage/hud/PuxsPanelPlayDoors.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

class PopupActiveItemScene;

class StagePanelPopups final : public PuxsPanelPopups {
public:
    // The stack the item popup is looked up in; the singleton when null.
    explicit StagePanelPopups(PopupManager* stack = nullptr) : _stack(stack) {}

    void OpenMissionNotice(const MapInfo& map) override;
    void CloseMissionNotice(const MapInfo& map) override;
    void OpenPauseMenu(PuxGameField* field, const MapInfo* map) override;
    void HideActiveItemActionScreen(bool playEndAni) override;

private:
    PopupManager* _stack;
};

// The item popup open in the stack (null when none).
PopupActiveItemScene* OpenActiveItemScene(PopupManager* stack = nullptr);
// The board's item doors: the popup is open, and the tapped piece goes to it.
bool IsActiveItemPick(PopupManager* stack = nullptr);
void SetActiveItemTarget(PuxGameBaseObj* piece, PopupManager* stack = nullptr);

}  // namespace tavor
