/*
 * Plays the turn that matches the block's top status, and gives the overlay up on a hit. The two
 * faces share one picture, so only the animation state tells them apart.
 */
#include "board/pieces/status/PuxGameBlockStatusMask.h"

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

void PuxGameBlockStatusMask::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
}

void PuxGameBlockStatusMask::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    const PuxGameBlockObj* owner = blockObj.Get();
    if (!owner || !owner->Block()) return;
    const proto::BlockStatus top = owner->Block()->blockData.TopStatus().status;
    // Any other top status starts no turn here.
    if (top == proto::BLOCK_STATUS_HELMET_OFF) {
        PlayAnimState(_animHash_maskOff, "AN_Block_Mask_OnToOff");
    } else if (top == proto::BLOCK_STATUS_HELMET) {
        PlayAnimState(_animHash_maskOn, "AN_Block_Mask_OffToOn");
    }
}

bool PuxGameBlockStatusMask::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    ReturnToPool();
    return true;
}

}  // namespace tavor
