/*
 * Turns a result type into an animator state and a pose for each character. The overload that
 * takes the field reads the first user's result, or MULTI_RESULT_NONE without a play session, and
 * passes it to the one that does the work. A missing animator or controller is skipped, and the
 * other parts still change.
 */
#include "versus/game/banners/PuxmGameOutcome.h"

#include "app/play/GlobalPlayInfo.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

namespace {

using State = Pux3DModelController::CharacterState;

void Pose(const engine::Ref<Pux3DModelController>& controller, State state) {
    Pux3DModelController* c = controller.Get();
    if (!c) return;
    if (state == State::GROGGY) {
        c->SetState_WithEffect(state, 0.0f, {}, false);
    } else {
        c->SetState(state);
    }
}

}  // namespace

void PuxmGameOutcome::SetOutCome(PuxmGameField& gameField) {
    const GlobalPlayInfo* info = gameField.PlayInfo();
    SetOutCome(info ? info->User[0].multiResultData.resulttype() : proto::MULTI_RESULT_NONE);
}

void PuxmGameOutcome::SetOutCome(proto::ResultType myResult) {
    _animHash_Win = engine::Animator::StringToHash(kWinState);
    _animHash_Lose = engine::Animator::StringToHash(kLoseState);
    gameObject().SetActive(true);
    engine::Animator* anim = animOutCome.Get();
    // Depends on the numeric order of the enum: a type numbered below MULTI_RESULT_LOSE shows as a
    // win, one above it as a draw.
    if (myResult < proto::MULTI_RESULT_LOSE) {
        if (anim) anim->Play(_animHash_Win, 0);
        Pose(playerController, State::JUMP);
        Pose(enemyController, State::GROGGY);
    } else if (myResult == proto::MULTI_RESULT_LOSE) {
        if (anim) anim->Play(_animHash_Lose, 0);
        Pose(playerController, State::GROGGY);
        Pose(enemyController, State::JUMP);
    } else {
        Pose(playerController, State::IDLE);
        Pose(enemyController, State::IDLE);
    }
}

}  // namespace tavor
