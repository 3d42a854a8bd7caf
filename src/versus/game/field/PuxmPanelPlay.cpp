/*
 * Runs the shared ready step first and then the versus steps, each behind its own null test, so a
 * missing board, mini-map or indicator skips only its own step.
 */
#include "versus/game/field/PuxmPanelPlay.h"

#include "app/root/GlobalIndicator.h"
#include "engine/ui/Image.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

void PuxmPanelPlay::OnGameReady(PuxGameField& gameField) {
    PuxPanelPlay::OnGameReady(gameField);
    // For a field of another type the cast gives null, and only the shared step takes effect.
    auto* field = dynamic_cast<PuxmGameField*>(&gameField);
    if (!field) return;
    if (PuxmGameBoard* board = field->puxmGameBoard()) board->ShowAllPieces();
    if (PuxmGameBoardMiniMap* mini = field->enemyGameBoard.Get()) {
        if (engine::Image* image = mini->imageMiniMap.Get()) image->gameObject().SetActive(true);
    }
    LoadingIndicator* indicator = field->Doors().indicator;
    if (indicator && indicator->IsShow()) indicator->Hide();
}

}  // namespace tavor
