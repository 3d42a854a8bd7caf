/*
 * Moves the block's picture into the box and back, and shows the box's level. Init takes the
 * picture in and remembers where it hung, SetBlockStatus stills the block and picks the skin from
 * its top status, and OnBreak plays the effect of each hit. Clear hangs the picture back, so it
 * has to run before the view serves another block.
 */
#include "board/pieces/status/PuxGameBlockStatusBox.h"

#include "board/pieces/PuxGameBlockObj.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

// The remembered parent is not copied: a copy has not taken in a picture of its own yet.
PuxGameBlockStatusBox::PuxGameBlockStatusBox(const PuxGameBlockStatusBox& other)
    : PuxGameBlockStatusObj(other),
      _skins(other._skins),
      _parentOfBlockObj(other._parentOfBlockObj),
      _idleParticleObj(other._idleParticleObj) {}

void PuxGameBlockStatusBox::OnCopied(const engine::CopyMap& map) {
    PuxGameBlockStatusObj::OnCopied(map);
    RemapAll(map, _skins);
    _parentOfBlockObj = Remap(map, _parentOfBlockObj);
    _idleParticleObj = Remap(map, _idleParticleObj);
}

void PuxGameBlockStatusBox::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
    engine::GameObject* picture = owner.blockObj.Get();
    engine::Transform* inside = _parentOfBlockObj.Get();
    // Without a picture or an inside to hang it in, nothing moves and no place is remembered, so
    // Clear has nothing to put back.
    if (!picture || !inside) return;
    // A second Init for a lower level finds the picture inside already: the
    // place it came from stays the one remembered.
    if (picture->transform().parent() != inside) {
        _prevParentOfBlockObj = engine::Ref<engine::Transform>(picture->transform().parent());
        picture->transform().SetParent(inside);
    }
}

void PuxGameBlockStatusBox::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    PuxGameBlockObj* owner = blockObj.Get();
    if (!owner) return;
    owner->SetStopAni(true, engine::Vector3(0.8f, 0.8f, 0.0f));
    SetSkin(owner->Block() ? owner->Block()->blockData.TopStatus().value : 0);
}

void PuxGameBlockStatusBox::SetSkin(std::int32_t level) {
    // All skins go off first, so just one is left showing whatever level stood before.
    for (auto& skin : _skins) SetObjectActive(skin, false);
    if (_skins.empty()) return;
    if (level < 2) {
        SetObjectActive(_skins.front(), true);
        const PuxGameBlockObj* owner = blockObj.Get();
        const bool virus = owner && owner->Block() && PuxGameLogic::IsVirusBlock(owner->Block()->Type());
        SetObjectActive(_idleParticleObj, !virus);
    } else {
        SetObjectActive(_skins.back(), true);
        SetObjectActive(_idleParticleObj, false);
    }
}

bool PuxGameBlockStatusBox::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    // This is the value before the hit, so the skin is set for one less. A value of 3 gives skin
    // level 2, the first break effect and false; 2 gives level 1, the second effect and false; 1
    // gives level 0, the destroy effect and true.
    const std::int32_t v = data.blockStatusInfo.value;
    SetSkin(v - 1);
    if (v == 2) {
        ShowParticleAtBlock(Effect_Particle_Type::BOX_BREAK_02);
        PlaySound(SOUND_GAME_PUX::Break_Gimmick_Box_2, SOUND_DATA_TYPE::Effect);
    } else if (v == 1) {
        ShowParticleAtBlock(Effect_Particle_Type::BOX_DESTROY);
        PlaySound(SOUND_GAME_PUX::Break_Gimmick_Box_3, SOUND_DATA_TYPE::Effect);
    } else {
        ShowParticleAtBlock(Effect_Particle_Type::BOX_BREAK_01);
        PlaySound(SOUND_GAME_PUX::Break_Gimmick_Box_1, SOUND_DATA_TYPE::Effect);
    }
    if (v > 1) return false;
    ReturnToPool();
    return true;
}

void PuxGameBlockStatusBox::Clear() {
    // The owner is read before the base Clear, so the way back does not depend on what that leaves
    // in blockObj.
    PuxGameBlockObj* owner = blockObj.Get();
    PuxGameBlockStatusObj::Clear();
    engine::GameObject* picture = owner ? owner->blockObj.Get() : nullptr;
    engine::Transform* home = _prevParentOfBlockObj.Get();
    // A picture that no longer hangs in this box has been moved by someone else and is left where
    // it is.
    if (picture && home && picture->transform().parent() == _parentOfBlockObj.Get()) {
        picture->transform().SetParent(home);
        picture->transform().SetAsFirstSibling();
    }
    _prevParentOfBlockObj.Reset();
}

}  // namespace tavor
