/*
 * Stills the block's art under the dust's clip with x and y at 0, and leaves a hit wholly to the
 * base's BreakAndResume.
 */
#include "board/pieces/status/PuxGameBlockStatusDust.h"

namespace tavor {

void PuxGameBlockStatusDust::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
}

void PuxGameBlockStatusDust::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    StillUnderClip(engine::Vector3(0, 0, 1));
}

bool PuxGameBlockStatusDust::OnBreak(const PuxUpdateBreak::Data& data) { return BreakAndResume(data); }

}  // namespace tavor
