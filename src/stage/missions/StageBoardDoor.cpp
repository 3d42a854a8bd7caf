/*
 * Each call finds the board anew through the field reference and forwards to the board or its
 * gameLogic, keeping no board pointer between calls. Board() is the one place that copes with a
 * missing field or board, and each caller picks its own answer for null.
 */
#include "stage/missions/StageBoardDoor.h"

#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"

namespace tavor {

PuxGameBoardDoor::PuxGameBoardDoor(PuxGameField* field, std::function<bool()> generatingRandomMap)
    : _field(field), _generatingRandomMap(std::move(generatingRandomMap)) {}

void PuxGameBoardDoor::SetField(PuxGameField* field) { _field = engine::Ref<PuxGameField>(field); }

PuxGameBoard* PuxGameBoardDoor::Board() const {
    PuxGameField* field = _field.Get();
    return field ? field->GameBoard() : nullptr;
}

bool PuxGameBoardDoor::NoMovingShell() const {
    PuxGameBoard* board = Board();
    // The two queries whose resting answer is true use "no board or", while the checks for
    // movement use "board and", which gives false.
    return !board || board->gameLogic.ListMovingShell().empty();
}

bool PuxGameBoardDoor::EnableClearMission() const {
    PuxGameBoard* board = Board();
    return !board || board->gameLogic.EnableClearMission;
}

void PuxGameBoardDoor::HideSpawnBlock() {
    if (PuxGameBoard* board = Board()) board->HideSpawnBlock();
}

bool PuxGameBoardDoor::AvailableBlockCheck() const {
    PuxGameBoard* board = Board();
    return board && board->AvailableBlockCheck();
}

bool PuxGameBoardDoor::IsLastMovingCheck() const {
    PuxGameBoard* board = Board();
    return board && board->IsLastMovingCheck();
}

void PuxGameBoardDoor::SetLastMovingCheck(bool set) {
    // The flag lives on the board, so setting it without one is lost and a later IsLastMovingCheck
    // still answers false.
    if (PuxGameBoard* board = Board()) board->SetLastMovingCheck(set);
}

void PuxGameBoardDoor::SendGameEnd(proto::GameEndType endType) {
    if (PuxGameBoard* board = Board()) board->SendGameEnd(endType);
}

void PuxGameBoardDoor::OnPlayTimeDown() {
    if (PuxGameBoard* board = Board()) board->gameLogic.OnPlayTimeDown();
}

}  // namespace tavor
