#pragma once
// Sounds that write each call into a test's log, so a test sees them in
// order with the other hooks' calls (support/LoggedBusyIndicator.h logs the
// indicator the same way).
#include <string>
#include <string_view>
#include <vector>

#include "roles/Sounds.h"

namespace tavor {

// "sound <key>" for an effect played once; other channels and plays are
// logged with them.
class LoggedShopSounds final : public Sounds {
public:
    using Sounds::Play;
    explicit LoggedShopSounds(std::vector<std::string>& log) : _log(log) {}

    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        std::string entry = "sound " + std::string(key);
        if (type != SOUND_DATA_TYPE::Effect) entry += " on channel " + std::to_string(static_cast<int>(type));
        if (play != SOUND_PLAY_TYPE::Once) entry += " looped";
        _log.push_back(std::move(entry));
    }
    void Stop(SOUND_DATA_TYPE type) override { _log.push_back("sound stop " + std::to_string(static_cast<int>(type))); }
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::vector<std::string>& _log;
};

}  // namespace tavor
