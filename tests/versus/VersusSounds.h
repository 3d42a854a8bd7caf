#pragma once

// The keys a recorded sounds role played one way: the effects (once, on the
// effect channel) and the music (looping, on the music channel).
#include <string>
#include <vector>

#include "roles/Sounds.h"

namespace tavor::test {

inline std::vector<std::string> PlayedKeys(const RecordingSounds& sounds, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    std::vector<std::string> keys;
    for (const RecordingSounds::Played& p : sounds.played) {
        if (p.type == type && p.play == play) keys.push_back(p.key);
    }
    return keys;
}

inline std::vector<std::string> EffectKeys(const RecordingSounds& sounds) {
    return PlayedKeys(sounds, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

inline std::vector<std::string> MusicKeys(const RecordingSounds& sounds) {
    return PlayedKeys(sounds, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

}  // namespace tavor::test
