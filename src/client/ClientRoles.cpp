#include "client/ClientRoles.h"

#include <string>

#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"

namespace tavor {

namespace {

class ManagerSounds final : public Sounds {
public:
    using Sounds::Play;
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(std::string(key), type, play);
    }
    void Stop(SOUND_DATA_TYPE type) override {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(type);
    }
    bool IsPlaying(std::string_view key) const override {
        const SoundManager* sound = SoundManager::Inst();
        return sound != nullptr && sound->IsPlaying(key);
    }
};

class LocalizedTexts final : public Texts {
public:
    using Texts::RichText;
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override {
        return Localization::Inst().GetText(file, label).Text();
    }
    std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const override {
        return Localization::Inst().GetRichText(fileName, label, fontSize);
    }
};

class RootIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE type) override {
        if (_store) _store->Show(type, false);
    }
    void Hide() override {
        if (_store) _store->Hide();
    }
    bool IsShown() const override { return _store != nullptr && _store->IsShow(); }

    GlobalIndicator* _store = nullptr;
};

ManagerSounds& SoundsAdapter() {
    static ManagerSounds sounds;
    return sounds;
}

LocalizedTexts& TextsAdapter() {
    static LocalizedTexts texts;
    return texts;
}

RootIndicator& IndicatorAdapter() {
    static RootIndicator indicator;
    return indicator;
}

}  // namespace

const ClientRoles& Roles() {
    static const ClientRoles roles{SoundsAdapter(), TextsAdapter(), IndicatorAdapter()};
    return roles;
}

void BindIndicatorRole(GlobalIndicator* indicator) { IndicatorAdapter()._store = indicator; }

}  // namespace tavor
