/*
 * Stills the block's art under the bat's clip with 0.1 on each axis, and leaves a hit wholly to
 * the base's BreakAndResume.
 */
#include "board/pieces/status/PuxGameBlockStatusBat.h"

namespace tavor {

void PuxGameBlockStatusBat::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
}

void PuxGameBlockStatusBat::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    StillUnderClip(engine::Vector3(0.1f, 0.1f, 0.1f));
}

bool PuxGameBlockStatusBat::OnBreak(const PuxUpdateBreak::Data& data) { return BreakAndResume(data); }

}  // namespace tavor
