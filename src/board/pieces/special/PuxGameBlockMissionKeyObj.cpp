/*
 * Drives the look of a mission key: its rise and settle animations, its idle effect and its
 * removal by a Mission break. Init has to run first, since it prepares the animator hashes that
 * BubbleUp and BubbleStop play. Those two share _isMoving, which lets each act only when the other
 * state is current. IsUncovered is a free function, so other block views can tie their idle
 * effects to the same test.
 */
#include "board/pieces/special/PuxGameBlockMissionKeyObj.h"

#include "board/pieces/PuxGameBoardPieces.h"
#include "board/pieces/status/PuxGameBlockStatusCloud.h"

namespace tavor {

bool IsUncovered(const PuxGameBlockObj& view) {
    const std::shared_ptr<PuxGameBlock>& block = view.Block();
    // A view without a block counts as covered, so its idle effect stays off.
    if (!block) return false;
    const proto::BlockStatus top = block->blockData.TopStatus().status;
    if (top == proto::BLOCK_STATUS_NONE) return true;
    if (top != proto::BLOCK_STATUS_CLOUD) return false;
    // A cloud status whose view is absent or of another type also counts as covered, because
    // nothing then shows that the cloud is away.
    const auto* cloud = dynamic_cast<const PuxGameBlockStatusCloud*>(view.status.Get());
    return cloud && !cloud->IsShowCloud();
}

PuxGameBlockMissionKeyObj::PuxGameBlockMissionKeyObj(const PuxGameBlockMissionKeyObj& other)
    : PuxGameBlockObj(other), idleEffect(other.idleEffect), bubbleEffect(other.bubbleEffect) {}

void PuxGameBlockMissionKeyObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    // Without the remap the copy would go on switching the effects of the object it was copied
    // from.
    idleEffect = Remap(map, idleEffect);
    bubbleEffect = Remap(map, bubbleEffect);
}

void PuxGameBlockMissionKeyObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    // A view reused in the middle of a rise would otherwise ignore its next BubbleUp.
    _isMoving = false;
    // Zero marks a hash not yet computed, so a reused view does not hash the names again.
    if (_animHash_BubbleUp == 0) _animHash_BubbleUp = engine::Animator::StringToHash("AN_Block_BubbleKey_Up");
    if (_animHash_BubbleStop == 0) _animHash_BubbleStop = engine::Animator::StringToHash("AN_Block_BubbleKey_Stop");
    SetObjectActive(idleEffect, false);
    SetObjectActive(bubbleEffect, false);
}

void PuxGameBlockMissionKeyObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) { PuxGameBlockObj::SetSkin(model); }
void PuxGameBlockMissionKeyObj::SetBlockStatus() { PuxGameBlockObj::SetBlockStatus(); }

void PuxGameBlockMissionKeyObj::PlayKeyState(int hash) {
    if (engine::Animator* animator = blockAnimator.Get()) animator->Play(hash);
}

void PuxGameBlockMissionKeyObj::BubbleUp() {
    // Repeated calls during one rise stop here; otherwise each would restart the animation and the
    // sound.
    if (_isMoving) return;
    _isMoving = true;
    PlayKeyState(_animHash_BubbleUp);
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->PlayBoardSound(SOUND_GAME_PUX::Gimmick_Bubble, SOUND_DATA_TYPE::EffectSingle);
    }
}

void PuxGameBlockMissionKeyObj::BubbleStop() {
    if (!_isMoving) return;
    _isMoving = false;
    PlayKeyState(_animHash_BubbleStop);
}

void PuxGameBlockMissionKeyObj::RefreshEffect() { SetObjectActive(idleEffect, IsUncovered(*this)); }

bool PuxGameBlockMissionKeyObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    // Runs for every break type, so its effect on the block stands even when the next line returns
    // false and the key stays in use.
    const bool broke = BreakBlock(data, breakResult);
    if (!broke || breakResult.breakType != PuxUpdateBreak::BREAK_TYPE::Mission) return false;
    IsUsing(false);
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->PlayBoardSound(SOUND_GAME_PUX::Break_MissionKey, SOUND_DATA_TYPE::Effect);
    }
    return true;
}

void PuxGameBlockMissionKeyObj::Unlock() {
    PuxGameBlockObj::Unlock();
    PuxGameBoardPieces* board = GameBoard();
    // Comes after the base Unlock, so the rules look for the door only once the view's own
    // unlocking is done.
    if (board && block) board->gameLogic.Hooks().UpdateMissionKey(board->gameLogic, *block);
}

}  // namespace tavor
