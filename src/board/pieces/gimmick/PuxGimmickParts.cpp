/*
 * Works only on the views, tweens and objects passed in and keeps nothing between calls, so the
 * order of calls does not matter. A missing rectangle, animator, tween or board ends the step
 * quietly, which lets callers skip those checks. Trigger goes through EnabledAnimator first, so
 * the trigger reaches an animator that is switched on.
 */
#include "board/pieces/gimmick/PuxGimmickParts.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

void PuxGimmickParts::SizeToOneCell(PuxGameBaseObj& view) {
    if (engine::RectTransform* rect = view.RectTransform()) {
        rect->sizeDelta = engine::Vector2(static_cast<float>(view.CellSize().x), static_cast<float>(view.CellSize().y));
    }
}

bool PuxGimmickParts::IdleEffectShows(const PuxGameBlockObj& view) {
    const std::shared_ptr<PuxGameBlock>& block = view.Block();
    // A view without a block counts as having no status, so its idle effect shows.
    const proto::BlockStatus top = block ? block->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    if (top == proto::BLOCK_STATUS_NONE) return true;
    if (top != proto::BLOCK_STATUS_CLOUD) return false;
    const PuxGameBlockStatusObj* cloud = view.status.Get();
    // A cloud status with no status view also lets the effect show, since nothing then reports the
    // cloud as drawn.
    return !(cloud && cloud->IsShowCloud());
}

void PuxGimmickParts::Restart(engine::GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    obj->SetActive(true);
}

engine::Animator* PuxGimmickParts::EnabledAnimator(PuxGameBlockObj& view) {
    engine::Animator* animator = view.blockAnimator.Get();
    if (animator && !animator->enabled()) animator->SetEnabled(true);
    return animator;
}

void PuxGimmickParts::Trigger(PuxGameBlockObj& view, const std::string& reset, const std::string& trigger) {
    engine::Animator* animator = EnabledAnimator(view);
    if (!animator) return;
    if (!reset.empty()) animator->ResetTrigger(reset);
    animator->SetTrigger(trigger);
}

engine::Vector2 PuxGimmickParts::WorldPoint(const engine::Component& part) {
    const engine::Vector3 at = part.transform().position();
    return engine::Vector2(at.x, at.y);
}

void PuxGimmickParts::Replay(const engine::Ref<engine::TweenPosition>& tween) {
    if (engine::TweenPosition* t = tween.Get()) {
        // PuxGimmickTemplates creates its tweens disabled, so the tween has to be enabled here as
        // well as rewound.
        t->SetEnabled(true);
        t->ResetToBeginning();
        t->PlayForward();
    }
}

engine::Vector2 PuxGimmickParts::CellPoint(const PuxGameBaseObj& view, const PuxGameBlock& block) {
    const PuxGameBoardPieces* board = view.GameBoard();
    if (!board) return engine::Vector2();
    return board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, block.GetCurMainCell());
}

}  // namespace tavor
