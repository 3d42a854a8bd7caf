/*
 * Turns the play panel's and board's calls into popup actions. The mission notice and pause menu
 * get their own shared copy of the map, so they do not depend on the caller's object staying
 * alive. The item calls share one lookup of the active item popup and do nothing when it is not
 * open.
 */
#include "popups/stage/pause/StagePanelPopups.h"

#include <memory>

#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/PopupGameMissionNotice.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "stage/field/PuxsGameField.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor {

void StagePanelPopups::OpenMissionNotice(const MapInfo& map) {
    GamePopupHelper::OpenMissionNotice(map, PopupGameMissionNotice::Args{std::make_shared<const MapInfo>(map)});
}

void StagePanelPopups::CloseMissionNotice(const MapInfo& map) { GamePopupHelper::CloseMissionNotice(map); }

void StagePanelPopups::OpenPauseMenu(PuxGameField* field, const MapInfo* map) {
    if (!map) return;
    PopupPauseMenu::Args args;
    // A field of another type casts to null, and the menu still opens with an empty GameField;
    // only a null map stops it.
    args.GameField = engine::Ref<PuxsGameField>(dynamic_cast<PuxsGameField*>(field));
    args.MapInfo = std::make_shared<const MapInfo>(*map);
    GamePopupHelper::OpenPauseMenu(*map, std::move(args));
}

void StagePanelPopups::HideActiveItemActionScreen(bool playEndAni) {
    if (PopupActiveItemScene* popup = OpenActiveItemScene(_stack)) popup->HideActionScreen(playEndAni);
}

PopupActiveItemScene* OpenActiveItemScene(PopupManager* stack) {
    PopupManager* s = stack ? stack : PopupManager::Inst();
    return s ? dynamic_cast<PopupActiveItemScene*>(s->GetActivePopup(PuxsGameActiveItemSlot::ActiveItemScenePopupName))
             : nullptr;
}

bool IsActiveItemPick(PopupManager* stack) { return OpenActiveItemScene(stack) != nullptr; }

void SetActiveItemTarget(PuxGameBaseObj* piece, PopupManager* stack) {
    if (PopupActiveItemScene* popup = OpenActiveItemScene(stack)) popup->TargetBlock(piece);
}

}  // namespace tavor
