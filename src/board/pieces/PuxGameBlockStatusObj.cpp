/*
 * Keeps a pooled status overlay tied to the block view it covers, from Init until it goes back to
 * the pool. Init stores the owner in blockObj, and the board, sounds, particles and position are
 * reached through that reference. Clear drops it, so work that needs the owner has to come before
 * the return.
 */
#include "board/pieces/PuxGameBlockStatusObj.h"

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBoardPieces.h"

namespace tavor {

PuxGameBlockStatusObj::PuxGameBlockStatusObj(const PuxGameBlockStatusObj& other)
    : PoolableBase(other),
      statusObj(other.statusObj),
      statusAnimator(other.statusAnimator),
      statusAnimation(other.statusAnimation) {}

// Remap swaps each part copied from the template for its counterpart in the copy. blockObj isn't
// handled because the copy constructor doesn't carry it over.
void PuxGameBlockStatusObj::OnCopied(const engine::CopyMap& map) {
    statusObj = Remap(map, statusObj);
    statusAnimator = Remap(map, statusAnimator);
    statusAnimation = Remap(map, statusAnimation);
}

void PuxGameBlockStatusObj::Clear() {
    gameObject().SetActive(false);
    if (PuxGameBlockObj* owner = blockObj.Get()) {
        // The owner's reference is reset only while it still names this overlay; if the owner has
        // moved on to another one, that one stays.
        if (owner->status.Raw() == this) owner->status.Reset();
    }
    blockObj.Reset();
}

void PuxGameBlockStatusObj::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    blockObj = engine::Ref<PuxGameBlockObj>(&owner);
    // An owner without a block gives BLOCK_STATUS_NONE. The type is read once here and doesn't
    // follow later changes to the block.
    _statusType = owner.Block() ? owner.Block()->blockData.TopStatus().status : proto::BLOCK_STATUS_NONE;
    if (parent) {
        transform().SetParent(parent);
        transform().SetPosition(owner.transform().position());
        transform().localScale = engine::Vector3(1, 1, 1);
    }
    SetObjectActive(statusObj, false);
}

void PuxGameBlockStatusObj::SetBlockStatus() {
    SetObjectActive(statusObj, true);
    if (PuxGameBlockObj* owner = blockObj.Get()) transform().SetPosition(owner->transform().position());
}

bool PuxGameBlockStatusObj::OnBreak(const PuxUpdateBreak::Data& data) {
    (void)data;
    SetObjectActive(statusObj, false);
    return true;
}

PuxGameBoardPieces* PuxGameBlockStatusObj::Board() const {
    const PuxGameBlockObj* owner = blockObj.Get();
    return owner ? owner->GameBoard() : nullptr;
}

void PuxGameBlockStatusObj::ReturnToPool() {
    // ReturnPoolObject calls Clear itself. Without a board the same release is done below, minus
    // the move under the board's pool transform.
    if (PuxGameBoardPieces* board = Board()) {
        board->ReturnPoolObject(*this);
        return;
    }
    Clear();
    SetIsUsing(false);
    PuxGameBlockResource::ReturnBlockStatusObject(this);
}

void PuxGameBlockStatusObj::PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType) const {
    if (PuxGameBoardPieces* board = Board()) board->PlayBoardSound(key, dataType);
}

void PuxGameBlockStatusObj::ShowParticleAtBlock(Effect_Particle_Type type) const {
    PuxGameBoardPieces* board = Board();
    const PuxGameBlockObj* owner = blockObj.Get();
    if (!board || !owner || !owner->Block()) return;
    board->ShowParticleEffect(
        type, board->GetScreenPosByBorderPos(PuxGameBoardPieces::POS_TYPE::BLOCK, owner->Block()->GetCurMainCell()),
        1.0f);
}

GameState PuxGameBlockStatusObj::PlayState() const {
    const PuxGameBoardPieces* board = Board();
    return board ? board->PlayState() : GameState::Play;
}

void PuxGameBlockStatusObj::PlayAnimState(int& hash, const char* stateName, float normalizedTime) {
    // A hash of 0 means not computed yet. The caller owns the variable, so later calls skip the
    // hashing.
    if (hash == 0) hash = engine::Animator::StringToHash(stateName);
    if (engine::Animator* animator = statusAnimator.Get()) animator->Play(hash, -1, normalizedTime);
}

void PuxGameBlockStatusObj::StillUnderClip(engine::Vector3 scale) {
    if (PuxGameBlockObj* owner = blockObj.Get()) owner->SetStopAni(true, scale);
    if (engine::Animation* clip = statusAnimation.Get()) clip->Play();
}

bool PuxGameBlockStatusObj::BreakAndResume(const PuxUpdateBreak::Data& data) {
    // The qualified call keeps an OnBreak override that itself calls BreakAndResume from being
    // entered again.
    PuxGameBlockStatusObj::OnBreak(data);
    // Must precede ReturnToPool, which clears blockObj.
    if (PuxGameBlockObj* owner = blockObj.Get()) owner->PlayAni();
    ReturnToPool();
    return true;
}

}  // namespace tavor
