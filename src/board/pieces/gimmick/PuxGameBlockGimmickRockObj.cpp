/*
 * Shows three obstacles that pass each hit to BreakBlock and then return false whatever it
 * answers. Each is sized to one cell when it gets its skin. The thorn piece adds two things: it
 * shows spikes on chosen sides once its hp is low enough, and it arms a delayed break check after
 * certain status hits.
 */
#include "board/pieces/gimmick/PuxGameBlockGimmickRockObj.h"

#include "board/pieces/gimmick/PuxGimmickParts.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;

// The picture is off while the view changes size and always ends switched on, even if it was off
// before.
void Resize(PuxGameBaseObj& view, const engine::Ref<engine::GameObject>& picture) {
    MonoBehaviourUI::SetObjectActive(picture, false);
    Parts::SizeToOneCell(view);
    MonoBehaviourUI::SetObjectActive(picture, true);
}

// Only fills a gap: an animation already set by the template or by an earlier Init is kept, and
// without a source object nothing changes.
void TakeAnimation(engine::Ref<engine::Animation>& animation, const engine::Ref<engine::GameObject>& from) {
    if (animation || !from) return;
    animation = engine::Ref<engine::Animation>(from->GetComponent<engine::Animation>());
}

}  // namespace

// ---- Rock -------------------------------------------------------------------------

PuxGameBlockGimmickRockObj::PuxGameBlockGimmickRockObj(const PuxGameBlockGimmickRockObj& other)
    : PuxGameBlockObj(other), rock(other.rock), rockAnimation(other.rockAnimation) {}

// Points the references copied by the constructor at the copy's own parts. The thorn and the wall
// do the same, so a new part must be added to both the constructor and this method.
void PuxGameBlockGimmickRockObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, rock);
    Parts::RemapRef(map, rockAnimation);
}

void PuxGameBlockGimmickRockObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    TakeAnimation(rockAnimation, rock);
}

void PuxGameBlockGimmickRockObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Resize(*this, rock);
}

bool PuxGameBlockGimmickRockObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    BreakBlock(data, breakResult);
    return false;
}

// ---- Thorn ------------------------------------------------------------------------

PuxGameBlockGimmickThornObj::PuxGameBlockGimmickThornObj(const PuxGameBlockGimmickThornObj& other)
    : PuxGameBlockObj(other),
      rock(other.rock),
      thornL(other.thornL),
      thornR(other.thornR),
      thornT(other.thornT),
      thornB(other.thornB),
      rockAnimation(other.rockAnimation) {}

void PuxGameBlockGimmickThornObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, rock);
    Parts::RemapRef(map, thornL);
    Parts::RemapRef(map, thornR);
    Parts::RemapRef(map, thornT);
    Parts::RemapRef(map, thornB);
    Parts::RemapRef(map, rockAnimation);
}

// Clears only the flag; the spike objects themselves are brought into line by SetThornActive when
// the skin is set.
void PuxGameBlockGimmickThornObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    TakeAnimation(rockAnimation, rock);
    thornActive = false;
}

void PuxGameBlockGimmickThornObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
    SetThornActive();
    MonoBehaviourUI::SetObjectActive(rock, true);
}

// Spikes are out once hp has fallen to blockValue or below. With a blockValue of 2, hp 3 keeps
// them in and hp 2 brings them out. Without a block they stay in.
void PuxGameBlockGimmickThornObj::SetThornActive() {
    ShowThorn(block && block->blockData.hp <= block->blockValue);
}

// The attribute is a bit set, one bit per side: 1 for thornL, 2 for thornR, 4 for thornT and 8 for
// thornB. An attribute of 5 shows thornL and thornT. When inactive the bits are taken as 0, which
// hides all four.
void PuxGameBlockGimmickThornObj::ShowThorn(bool active) {
    thornActive = active;
    const std::int32_t bits = active && block ? block->blockData.attribute : 0;
    MonoBehaviourUI::SetObjectActive(thornL, (bits & 1) != 0);
    MonoBehaviourUI::SetObjectActive(thornR, (bits & 2) != 0);
    MonoBehaviourUI::SetObjectActive(thornT, (bits & 4) != 0);
    MonoBehaviourUI::SetObjectActive(thornB, (bits & 8) != 0);
}

bool PuxGameBlockGimmickThornObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    BreakBlock(data, breakResult);
    const proto::BlockStatus hit = data.blockStatusInfo.status;
    // Goes on only for a hit on a status for which BreakBlockWithStatus is false. A plain hit, or
    // one on a status for which it is true, arms nothing.
    if (hit == proto::BLOCK_STATUS_NONE || PuxGameLogic::BreakBlockWithStatus(hit) || !block) return false;
    // A shorter pending check stands; SetAutoBreakCheckTimer keeps the
    // earlier deadline.
    block->SetAutoBreakCheckTimer(kStatusHitCheckDelay);
    // The timer, this flag and the note below are set together on every such hit, also when a
    // check was already pending.
    block->IsAutoBreak = true;
    PuxGameBlock::NoteAutoBreakArmed();
    return false;
}

// ---- Wall -------------------------------------------------------------------------

PuxGameBlockGimmickWallObj::PuxGameBlockGimmickWallObj(const PuxGameBlockGimmickWallObj& other)
    : PuxGameBlockObj(other), wall(other.wall), twWall(other.twWall), rt(other.rt) {}

void PuxGameBlockGimmickWallObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    Parts::RemapRef(map, wall);
    Parts::RemapRef(map, twWall);
    Parts::RemapRef(map, rt);
}

void PuxGameBlockGimmickWallObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Resize(*this, wall);
}

bool PuxGameBlockGimmickWallObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    BreakBlock(data, breakResult);
    return false;
}

// OnBreak does not start this tween, so a hit alone does not replay it; the caller has to ask for
// it.
void PuxGameBlockGimmickWallObj::WallTweenPlay() {
    Parts::Replay(twWall);
}

}  // namespace tavor
