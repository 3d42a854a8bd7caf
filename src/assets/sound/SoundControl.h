#pragma once
// Sound controls: one audio source each, playing one clip at a time by key
// text. A play remembers the key and loads its clip from the sound table's
// entry through the asset source (a task on the control); a newer play on
// the same control abandons a load still running, and until the new clip
// has loaded the old one goes on. A key without an entry gets no clip and
// plays nothing audible.
//
// BgmSoundControl plays music: a play of the key it is playing does
// nothing; a loaded clip starts from 0 and is paused at once while music is
// switched off. It follows BgmSettingChangedMessage (pause / resume) from
// its creation to its destruction.
//
// EffectSoundControl plays effects (and the looping effect): a loaded clip
// starts only while effects are switched on.
//
// Copies (templates) take no runtime state: key, load and subscriptions
// start empty. The audio source is the one on the control's own object,
// found when the control is created.
//
// Threading: main thread only. No call calls back.
#include <string>
#include <string_view>

#include "assets/resources/AssetSource.h"
#include "assets/sound/SoundSettings.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/audio/AudioSource.h"
#include "rules/PuxSound.h"

namespace tavor {

class SoundControl : public engine::Component {
public:
    virtual void Play(std::string key, SOUND_PLAY_TYPE playType) = 0;
    // Stops the source, forgets the key and the clip, and stops a running
    // load.
    void Stop();
    void Mute(bool mute);
    // Empty key: whether the source plays anything; otherwise whether it
    // plays and this control's key is `key`.
    bool IsPlaying(std::string_view key) const;

    const std::string& audioClipKey() const { return _audioClipKey; }
    engine::AudioSource* audioSource() const { return _audioSource.Get(); }
    bool IsLoading() const;

protected:
    SoundControl() = default;
    SoundControl(const SoundControl& other) : Component(other) {}

    void Awake() override;
    virtual void OnClipLoaded(AudioClipRef clip) = 0;

    // Remembers key and play type and (re)starts the clip load.
    void LoadClip(std::string key, SOUND_PLAY_TYPE playType);
    // Puts the clip on the source from its start, with the entry's volume
    // when the table has the key; the source stops first.
    void SetClip(AudioClipRef clip);

    engine::Ref<engine::AudioSource> _audioSource;
    std::string _audioClipKey;
    SOUND_PLAY_TYPE _playType = SOUND_PLAY_TYPE::Once;
    engine::TaskHandle _audioClipLoadRoutine;

private:
    engine::Task LoadClipRoutine(std::string key);
    void StopLoad();
};

class BgmSoundControl final : public SoundControl {
public:
    BgmSoundControl() = default;
    BgmSoundControl(const BgmSoundControl& other) : SoundControl(other) {}

    void Play(std::string key, SOUND_PLAY_TYPE playType) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnClipLoaded(AudioClipRef clip) override;

private:
    void OnBgmSettingChanged(const BgmSettingChangedMessage& message);
    bool _subscribed = false;
};

class EffectSoundControl final : public SoundControl {
public:
    EffectSoundControl() = default;
    EffectSoundControl(const EffectSoundControl& other) : SoundControl(other) {}

    void Play(std::string key, SOUND_PLAY_TYPE playType) override;

protected:
    void OnClipLoaded(AudioClipRef clip) override;
};

}  // namespace tavor
