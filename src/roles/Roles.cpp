#include <algorithm>

#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

namespace {

class SilentSounds final : public Sounds {
public:
    void Play(std::string_view, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override {}
    void Stop(SOUND_DATA_TYPE) override {}
    bool IsPlaying(std::string_view) const override { return false; }
};

class AbsentIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE) override {}
    void Hide() override {}
    bool IsShown() const override { return false; }
};

std::string LabelKey(std::string_view file, std::string_view label) {
    std::string key(file);
    key += '.';
    key += label;
    return key;
}

}  // namespace

void Sounds::Effect(std::string_view group, std::string_view member) { Effect(LabelKey(group, member)); }

Sounds& NoSounds() {
    static SilentSounds silent;
    return silent;
}

bool RecordingSounds::IsPlaying(std::string_view key) const {
    return std::any_of(played.begin(), played.end(), [key](const Played& p) { return p.key == key; });
}

std::vector<std::string> RecordingSounds::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(played.size());
    for (const Played& p : played) keys.push_back(p.key);
    return keys;
}

BusyIndicator& NoBusyIndicator() {
    static AbsentIndicator absent;
    return absent;
}

std::string RecordingTexts::Text(MS_FILE_TYPE file, std::string_view label) const {
    return RichText(MsFileTypeName(file), label, 0);
}

std::string RecordingTexts::RichText(std::string_view fileName, std::string_view label, int) const {
    std::string key = LabelKey(fileName, label);
    asked.push_back(key);
    auto it = table.find(key);
    return it != table.end() ? it->second : key;
}

}  // namespace tavor
