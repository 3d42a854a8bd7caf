#pragma once
// What the running client's sound panel really played: the plays of an
// effect clip, counted over every effect channel.
#include <string>

#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "engine/audio/AudioSource.h"

namespace tavor {

// The plays of `clip` the effect channels recorded; 0 without a panel.
inline int EffectPlays(const std::string& clip) {
    SoundManager* sound = SoundManager::GetInstance();
    SoundPanel* panel = sound ? sound->soundPanel() : nullptr;
    if (!panel) return 0;
    int n = 0;
    for (const auto& control : panel->_effectControls) {
        const engine::AudioSource* source = control ? control->audioSource() : nullptr;
        if (!source) continue;
        for (const engine::AudioPlay& play : source->plays()) n += play.clip == clip ? 1 : 0;
    }
    return n;
}

}  // namespace tavor
