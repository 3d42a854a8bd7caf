/*
 * Shows a locked door and records in _opend whether a Mission break has opened it; Init and
 * SetSkin both clear that record.
 */
#include "board/pieces/special/PuxGameBlockMissionLockedDoorObj.h"

#include "board/pieces/PuxGameBoardPieces.h"

namespace tavor {

void PuxGameBlockMissionLockedDoorObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    _opend = false;
}

void PuxGameBlockMissionLockedDoorObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    _opend = false;
}

bool PuxGameBlockMissionLockedDoorObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // BreakBlock runs for every break type, but only a successful Mission break goes further.
    const bool broke = BreakBlock(data, breakResult);
    if (!broke || breakResult.breakType != PuxUpdateBreak::BREAK_TYPE::Mission) return false;
    // Stays set after the view leaves use, until the next Init or SetSkin, so the opening can
    // still be counted.
    _opend = true;
    IsUsing(false);
    return true;
}

void PuxGameBlockMissionLockedDoorObj::Unlock() {
    PuxGameBlockObj::Unlock();
    PuxGameBoardPieces* board = GameBoard();
    if (board && block) board->gameLogic.Hooks().UpdateMissionKey(board->gameLogic, *block);
}

}  // namespace tavor
