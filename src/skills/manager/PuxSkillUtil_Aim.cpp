#include "skills/manager/PuxSkillUtil_Aim.h"

#include "rules/PuxSound.h"

namespace tavor {

engine::Vector2 PuxSkillUtil_Aim::GetPosition() const {
    const engine::RectTransform* r = rt.Get();
    if (!r) return {};
    const engine::Vector3 p = r->transform().position();
    return {p.x, p.y};
}

void PuxSkillUtil_Aim::OnEnable() {
    if (sound) sound->PlaySound(SOUND_GAME_PUX::Skill_Gorvath_Aim, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
}

}  // namespace tavor
