/*
 * Shows the ice over a block as one still image per level and uses the animator only for the
 * breaking clips. Init hides both, SetBlockStatus shows the image of the block's level, and
 * OnBreak wakes the animator and swaps the image for a clip.
 */
#include "board/pieces/status/PuxGameBlockStatusIce.h"

#include "board/pieces/PuxGameBlockObj.h"

namespace tavor {

PuxGameBlockStatusIce::PuxGameBlockStatusIce(const PuxGameBlockStatusIce& other)
    : PuxGameBlockStatusObj(other), iceImageRoot(other.iceImageRoot), iceImages(other.iceImages) {}

void PuxGameBlockStatusIce::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockStatusObj::OnCopied(map);
    iceImageRoot = Remap(map, iceImageRoot);
    RemapAll(map, iceImages);
}

void PuxGameBlockStatusIce::ShowImage(std::size_t index, bool show) {
    // An index past the list is ignored, so an overlay with fewer images still works.
    if (index >= iceImages.size()) return;
    if (engine::Image* image = iceImages[index].Get()) image->gameObject().SetActive(show);
}

void PuxGameBlockStatusIce::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
    SetObjectActive(iceImageRoot, false);
    if (engine::Animator* animator = statusAnimator.Get()) animator->gameObject().SetActive(false);
}

void PuxGameBlockStatusIce::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    PuxGameBlockObj* owner = blockObj.Get();
    if (!owner) return;
    // Full scale on all axes: the block is stopped but stays visible through the ice.
    owner->SetStopAni(true, engine::Vector3(1, 1, 1));
    SetObjectActive(iceImageRoot, true);
    for (std::size_t i = 0; i < iceImages.size(); ++i) ShowImage(i, false);
    const std::int32_t level = owner->Block() ? owner->Block()->blockData.TopStatus().value : 0;
    // Level 1 uses image 0, level 2 and above image 1, and level 0 shows none.
    if (level == 1) ShowImage(0, true);
    if (level >= 2) ShowImage(1, true);
}

bool PuxGameBlockStatusIce::OnBreak(const PuxUpdateBreak::Data& data) {
    // Init left the animator's object inactive, so it has to be switched on before a clip is
    // played on it.
    if (engine::Animator* animator = statusAnimator.Get()) animator->gameObject().SetActive(true);
    PlaySound(SOUND_GAME_PUX::Gimmick_Ice, SOUND_DATA_TYPE::Effect);
    // The value is the one before the hit: 2 removes the full image and answers false, as the ice
    // still holds; 1 takes the last layer and answers true.
    if (data.blockStatusInfo.value == 2) {
        ShowImage(1, false);
        PlayAnimState(_animHash_IceFull, "AN_Block_Ice_Destroy_01");
        return false;
    }
    ShowImage(0, false);
    PlayAnimState(_animHash_IceHalf, "AN_Block_Ice_Destroy_02");
    SetObjectActive(iceImageRoot, false);
    return true;
}

}  // namespace tavor
