#pragma once
// The sounds a world test hears: each key played goes into `keys` in order
// ("<group>.<member>"), marked when it was not a single effect, and to
// `onPlay` when set (a fixture that times its sounds).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "roles/Sounds.h"

namespace tavor::test {

class WorldTestSounds final : public Sounds {
public:
    explicit WorldTestSounds(std::vector<std::string>& keys) : _keys(keys) {}

    using Sounds::Play;
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        const bool effect = type == SOUND_DATA_TYPE::Effect && play == SOUND_PLAY_TYPE::Once;
        _keys.push_back(std::string(key) + (effect ? "" : " (not a single effect)"));
        if (onPlay) onPlay(key);
    }
    void Stop(SOUND_DATA_TYPE type) override { _keys.push_back("stop " + std::to_string(static_cast<int>(type))); }
    bool IsPlaying(std::string_view) const override { return false; }

    std::function<void(std::string_view key)> onPlay;

private:
    std::vector<std::string>& _keys;
};

}  // namespace tavor::test
