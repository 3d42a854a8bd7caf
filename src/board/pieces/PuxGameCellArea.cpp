#include "board/pieces/PuxGameCellArea.h"

#include "board/pieces/PuxGameBoardPieces.h"

namespace tavor {

void PuxGameCellArea::OnStart(PuxGameBoardPieces& board) { gameBoard = engine::Ref<PuxGameBoardPieces>(&board); }

void PuxGameCellArea::Init() {
    dragObj.Reset();
    lastDragObj.Reset();
    clickObj.Reset();
}

void PuxGameCellArea::OnFixedUpdate(float deltaTime) {
    (void)deltaTime;
    const PuxGameBoardPieces* board = gameBoard.Get();
    PuxGameBaseObj* dragged = dragObj.Get();
    if (!board || !dragged || !board->gameLogic.EnableOnLogicFixedUpdate) return;
    if (dragged->IsEnableTouchObject()) dragged->OnDragEvent(dragPos + dragPosDelta);
}

}  // namespace tavor
