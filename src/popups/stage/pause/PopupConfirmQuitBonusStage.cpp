/*
 * Carries out the OK of the bonus stage's quit question: OnShow keeps the field from the argument,
 * and the click closes this popup first, then clears that field's missions and closes the pause
 * menu found in the stack.
 */
#include "popups/stage/pause/PopupConfirmQuitBonusStage.h"

#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

void PopupConfirmQuit_BonusStage::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    // A copy starts without a field; its own OnShow supplies one.
    _gameField = {};
}

void PopupConfirmQuit_BonusStage::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<PopupConfirmQuitBonusStageArgs>(param);
    _gameField = args ? args->GameField : engine::Ref<PuxsGameField>();
}

void PopupConfirmQuit_BonusStage::OnOkButtonClicked() {
    // The close may end this popup: what follows works on copies.
    const engine::Ref<PuxsGameField> field = _gameField;
    const Services services = _services;
    PopupBase::OnOkButtonClicked();
    // In another mode, or without play info, OK only closes the popup.
    if (!services.playInfo || services.playInfo->gameMode.Value() != proto::GAME_MODE_SINGLE) return;
    if (PuxsGameField* f = field.Get(); f && f->Services().doors.forceToClearAllMission) {
        f->Services().doors.forceToClearAllMission();
    } else {
        engine::Debug::LogWarning("PopupConfirmQuit_BonusStage: no stage field to clear its missions");
    }
    PopupManager* stack = services.stack ? services.stack : PopupManager::Inst();
    // Reached without a field too, so the pause menu closes even when no mission was cleared.
    if (PopupPauseMenu* menu = stack ? stack->GetActivePopup<PopupPauseMenu>() : nullptr) {
        menu->Close(POPUP_RESULT_ID::EXIT);
    }
}

}  // namespace tavor
