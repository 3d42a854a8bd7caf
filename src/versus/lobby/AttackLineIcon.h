#pragma once
// A doctor's attack-line icon: entry `MultiAttackLine` - 1 of the sprites,
// from the versus stat row of master data. No row, no master data or an
// entry out of range leaves the image as it was.
//
// Main thread only.
#include <vector>

#include "app/master/GlobalMaster.h"
#include "engine/ui/Image.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline void ShowAttackLineIcon(const GlobalMaster* master, proto::CharacterCode code,
                               const std::vector<engine::Sprite>& sprites, engine::Image* image) {
    const proto::MultiStatBaseData* row = master != nullptr ? master->GetMultiStatData(code) : nullptr;
    if (row == nullptr || image == nullptr) return;
    const int index = row->multiattackline() - 1;
    if (index >= 0 && static_cast<std::size_t>(index) < sprites.size()) image->sprite = sprites[static_cast<std::size_t>(index)];
}

}  // namespace tavor
