/*
 * Plays a looping aim sound while the component is enabled and gives its rectangle's world
 * position, with _playing recording whether a Stop is still owed.
 */
#include "skills/manager/PuxSkillUtil_Aim.h"

#include "rules/PuxSound.h"

namespace tavor {

engine::Vector2 PuxSkillUtil_Aim::GetPosition() const {
    const engine::RectTransform* r = rt.Get();
    if (!r) return {};
    const engine::Vector3 p = r->transform().position();
    return {p.x, p.y};
}

void PuxSkillUtil_Aim::SetSound(PuxSound* sound) {
    if (sound == _sound) return;
    // The old door's loop must end before the pointer is replaced, or nothing here could stop it
    // later.
    if (_playing && _sound) _sound->Stop(SOUND_DATA_TYPE::EffectLoop);
    _playing = false;
    _sound = sound;
    if (isActiveAndEnabled()) OnEnable();
}

void PuxSkillUtil_Aim::OnEnable() {
    if (!_sound) return;
    _sound->PlaySound(SOUND_GAME_PUX::Skill_Gorvath_Aim, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
    _playing = true;
}

void PuxSkillUtil_Aim::OnDisable() {
    if (!_playing) return;
    _playing = false;
    if (_sound) _sound->Stop(SOUND_DATA_TYPE::EffectLoop);
}

}  // namespace tavor
