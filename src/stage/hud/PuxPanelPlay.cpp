/*
 * Passes the game to the launcher and the combo display and switches the warning frame and finish
 * line. Each part is looked up when used, and one that is not set is skipped.
 */
#include "stage/hud/PuxPanelPlay.h"

#include "board/field/PuxGameField.h"

namespace tavor {

void PuxPanelPlay::OnGameReady(PuxGameField& gameField) {
    if (auto* launcher = gameLauncher.Get()) launcher->OnGameReady(gameField);
    if (auto* combo = gameCombo.Get()) combo->OnGameReady();
}

engine::Task PuxPanelPlay::CoOnGameReady(PuxGameField& gameField) {
    OnGameReady(gameField);
    co_await engine::NextFrame();
}

void PuxPanelPlay::ShowWarning() {
    if (auto* frame = warningFrame.Get()) frame->Show();
}

void PuxPanelPlay::HideWarning() {
    if (auto* frame = warningFrame.Get()) frame->Hide();
}

void PuxPanelPlay::ShowFinishLine(bool isShow) {
    if (auto* line = finishLineObj.Get()) line->SetActive(isShow);
}

}  // namespace tavor
