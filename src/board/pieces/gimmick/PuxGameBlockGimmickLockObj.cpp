/*
 * Runs a lock that keeps other blocks locked until it breaks, and a two-state switch whose look
 * follows its hp. Lock marks a block's model and remembers its view, and the lock's OnBreak later
 * walks those views to release them. The switch redraws from hp through RefreshMaskImage after a
 * skin, a cell update or a hit that does not remove it. It also gives its status overlay a canvas
 * of its own, which has to be dropped when the overlay's status changes so that the sorting order
 * can be chosen again.
 */
#include "board/pieces/gimmick/PuxGameBlockGimmickLockObj.h"

#include <algorithm>

#include "board/pieces/gimmick/PuxGimmickParts.h"
#include "engine/ui/Canvas.h"
#include "engine/Engine.h"
#include "assets/resources/SpriteResource.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

using Parts = PuxGimmickParts;

bool IsBoxOverlay(const PuxGameBlockStatusObj& overlay) { return overlay.StatusType() == proto::BLOCK_STATUS_BOX; }

}  // namespace

// ---- Lock -------------------------------------------------------------------------

PuxGameBlockGimmickLockObj::PuxGameBlockGimmickLockObj(const PuxGameBlockGimmickLockObj& other)
    : PuxGameBlockObj(other), lockGimmickImg(other.lockGimmickImg), idleEffect(other.idleEffect) {}

// The list of held views is not carried over by the copy constructor, so a copy holds no blocks.
void PuxGameBlockGimmickLockObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    lockGimmickImg = Remap(map, lockGimmickImg);
    idleEffect = Remap(map, idleEffect);
}

// Views held from an earlier use are forgotten here, or the next break would unlock blocks this
// lock never took.
void PuxGameBlockGimmickLockObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    PuxGameBlockObj::Init(board, blockWidth, blockHeight);
    _lockingBlockList.clear();
}

void PuxGameBlockGimmickLockObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    engine::Image* image = lockGimmickImg.Get();
    const SpriteResource* sprites = UiResources::Sprites();
    if (image && sprites && model) image->sprite = sprites->GetLockGimmick(model->blockData.colorType1);
}

void PuxGameBlockGimmickLockObj::Lock(PuxGameBaseObj& lockedObj) {
    auto* view = dynamic_cast<PuxGameBlockObj*>(&lockedObj);
    if (!view) return;
    if (const std::shared_ptr<PuxGameBlock>& locked = view->Block()) {
        MapInfo::Block& d = locked->blockData;
        // The whole status list is searched, not just the top, so a Locked status lying under
        // another one is found and not added twice. A block with no list yet counts as unlocked.
        const bool hasLock = d.statusInfoList && std::any_of(d.statusInfoList->begin(), d.statusInfoList->end(),
                                                             [](const MapInfo::BlockStatusInfo& s) {
                                                                 return s.status == proto::BLOCK_STATUS_LOCKED;
                                                             });
        if (!hasLock) d.AddStatus(proto::BLOCK_STATUS_LOCKED);
    }
    // Compared by the live pointer: a reference whose view is gone gives null and never matches.
    const bool held = std::any_of(_lockingBlockList.begin(), _lockingBlockList.end(),
                                  [view](const engine::Ref<PuxGameBlockObj>& r) { return r.Get() == view; });
    if (!held) _lockingBlockList.emplace_back(view);
}

bool PuxGameBlockGimmickLockObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    if (!BreakBlock(data, breakResult)) return false;
    PlaySound(SOUND_GAME_PUX::Gimmick_Lock_Break);
    // The list is emptied before the first Unlock, so the loop runs over its own copy and the lock
    // holds nothing afterwards.
    const auto held = std::exchange(_lockingBlockList, {});
    for (const engine::Ref<PuxGameBlockObj>& r : held) {
        PuxGameBlockObj* view = r.Get();
        if (view && view->IsUsing()) view->Unlock();
    }
    IsUsing(false);
    return true;
}

void PuxGameBlockGimmickLockObj::RefreshEffect() { SetObjectActive(idleEffect, Parts::IdleEffectShows(*this)); }

// ---- OX switch --------------------------------------------------------------------

PuxGameBlockGimmickMaskObj::PuxGameBlockGimmickMaskObj(const PuxGameBlockGimmickMaskObj& other)
    : PuxGameBlockObj(other), _lightningTransform(other._lightningTransform) {}

void PuxGameBlockGimmickMaskObj::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockObj::OnCopied(map);
    _lightningTransform = Remap(map, _lightningTransform);
}

// Reads hp afresh: 2 is closed, 1 is open, and a missing block counts as open. The last state is
// not remembered, so a second call with the same hp triggers and sounds again.
void PuxGameBlockGimmickMaskObj::RefreshMaskImage() {
    const bool closed = block && block->blockData.hp >= 2;
    if (closed) {
        Parts::Trigger(*this, "deactive", "active");
        PlaySound(SOUND_GAME_PUX::Gimmick_OX_Switch_X);
    } else {
        Parts::Trigger(*this, "active", "deactive");
        PlaySound(SOUND_GAME_PUX::Gimmick_OX_Switch_O);
    }
}

void PuxGameBlockGimmickMaskObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    PuxGameBlockObj::SetSkin(model);
    Parts::SizeToOneCell(*this);
    RefreshMaskImage();
}

void PuxGameBlockGimmickMaskObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    PuxGameBlockObj::UpdateCellData(updateType, value);
    RefreshMaskImage();
}

// Sets the lightning's width directly to the end state, full at hp 2 or more and zero below,
// whatever point the animation had reached.
void PuxGameBlockGimmickMaskObj::StopAni() {
    PuxGameBlockObj::StopAni();
    if (engine::RectTransform* lightning = _lightningTransform.Get()) {
        lightning->transform().localScale.x = block && block->blockData.hp >= 2 ? 1.0f : 0.0f;
    }
}

void PuxGameBlockGimmickMaskObj::SetBlockStatus() {
    PuxGameBlockObj::SetBlockStatus();
    PuxGameBlockStatusObj* overlay = status.Get();
    if (!overlay || !block || block->blockData.TopStatus().status == proto::BLOCK_STATUS_NONE) return;
    // One canvas per overlay. The order picked when it was added stays until OnBreak removes it.
    if (overlay->GetComponent<engine::Canvas>()) return;
    // The overlay draws above the switch's lightning.
    auto* canvas = overlay->gameObject().AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    // A box overlay sorts at 5, any other at 9.
    canvas->sortingOrder = IsBoxOverlay(*overlay) ? kBoxOverlayOrder : kOverlayOrder;
}

bool PuxGameBlockGimmickMaskObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    PuxGameBlockStatusObj* overlay = status.Get();
    const proto::BlockStatus hitStatus = data.blockStatusInfo.status;
    // The hit was on a status that is no longer the top one. The old canvas goes at once, so that
    // the next SetBlockStatus does not stop at it and keep, say, the box's 5 for an overlay that
    // needs 9.
    if (overlay && block && hitStatus != proto::BLOCK_STATUS_NONE && hitStatus != block->blockData.TopStatus().status) {
        if (engine::Canvas* canvas = overlay->GetComponent<engine::Canvas>()) engine::Engine::Instance().DestroyImmediate(canvas);
    }
    const bool hit = BreakBlock(data, breakResult);
    // The hp in the break data decides, not the block's: an accepted hit with 1 removes the
    // switch, one with 2 keeps it and redraws it. The return value is BreakBlock's answer in both
    // cases.
    if (hit && data.hp <= 1) {
        PlaySound(SOUND_GAME_PUX::Gimmick_OX_Switch_O);
        IsUsing(false);
        return hit;
    }
    RefreshMaskImage();
    return hit;
}

}  // namespace tavor
