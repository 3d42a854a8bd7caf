#pragma once
// Music and sound effects by key: the scene singleton that owns the sound
// panel (SoundPanel.h) and turns sound keys into key texts.
//
//   SoundManager::Inst()->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
//
// When created it instantiates the panel template under its own object (an
// error is logged when the template is missing; every call then does
// nothing). The manager survives scene changes.
//
// Threading: main thread only.
#include <string>
#include <string_view>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "assets/sound/SoundPanel.h"
#include "engine/Object.h"
#include "foundation/MonoSingleton.h"
#include "rules/PuxSound.h"

namespace tavor {

class SoundManager final : public MonoSingleton<SoundManager> {
public:
    template <SoundKeyEnum E>
    void PlaySound(E key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType = SOUND_PLAY_TYPE::Once) {
        PlaySound(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key), dataType, playType);
    }
    void PlaySound(const std::string& keyText, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType);
    // One play of `key` on the effect channel, when the manager is up.
    template <SoundKeyEnum E>
    static void PlayEffect(E key) {
        if (SoundManager* sound = Inst()) sound->PlaySound(key, SOUND_DATA_TYPE::Effect);
    }

    void Stop(SOUND_DATA_TYPE dataType);
    // Every control; the loading indicator mutes while it shows.
    void Mute(bool mute);
    // The music only.
    void MuteBGM(bool mute);

    template <SoundKeyEnum E>
    bool IsPlaying(E key) const {
        return IsPlaying(std::string_view(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key)));
    }
    bool IsPlaying(std::string_view keyText) const;

    SoundPanel* soundPanel() const { return _soundPanel.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<SoundPanel> _soundPanel;
};

// The rules engine's door to the sound manager: board sounds play through
// SoundManager::Inst().
class SoundManagerPuxSound final : public PuxSound {
public:
    void PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType, SOUND_PLAY_TYPE playType) override;
    bool IsPlaying(SOUND_GAME_PUX key) const override;
    void Stop(SOUND_DATA_TYPE dataType) override;
};

}  // namespace tavor
