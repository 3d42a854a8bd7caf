/*
 * Loads the clip of a sound key and plays it on the component's audio source. Play in either
 * subclass calls LoadClip, whose task looks the key up, waits for the asset and hands the clip to
 * the subclass's OnClipLoaded; that installs it through SetClip and decides whether it sounds. One
 * control has one source, one current key and at most one tracked load. Background music also
 * follows setting changes while it plays, whereas effects read their setting when the clip
 * arrives.
 */
#include "assets/sound/SoundControl.h"

#include <memory>
#include <utility>

#include "app/PubSubSystem.h"
#include "assets/sound/AudioClipTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

// --- SoundControl ---------------------------------------------------------

void SoundControl::Awake() { _audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>()); }

void SoundControl::Stop() {
    if (engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        source->clip.reset();
    }
    _audioClipKey.clear();
    // Without this, a load still under way would start its clip after the stop.
    StopLoad();
}

void SoundControl::Mute(bool mute) {
    if (engine::AudioSource* source = _audioSource.Get()) source->mute = mute;
}

bool SoundControl::IsPlaying(std::string_view key) const {
    const engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr || !source->isPlaying()) return false;
    // An empty key asks whether anything sounds. The stored key changes when a load starts, so a
    // new key already matches while the previous clip is still playing.
    return key.empty() || key == _audioClipKey;
}

bool SoundControl::IsLoading() const {
    return _audioClipLoadRoutine.valid() && engine::Engine::Instance().tasks().IsRunning(_audioClipLoadRoutine);
}

void SoundControl::StopLoad() {
    if (_audioClipLoadRoutine.valid()) StopTask(_audioClipLoadRoutine);
    _audioClipLoadRoutine = {};
}

void SoundControl::LoadClip(std::string key, SOUND_PLAY_TYPE playType) {
    // Ends the previous load first, so a slower, older request cannot replace the newer clip.
    StopLoad();
    _audioClipKey = key;
    _playType = playType;
    // Kept in a local first: a routine that ends at once has already cleared the field, and
    // storing its handle then would leave a finished task there.
    const engine::TaskHandle handle = StartTask(LoadClipRoutine(std::move(key)));
    // A key without an entry finishes inside StartTask.
    if (engine::Engine::Instance().tasks().IsRunning(handle)) _audioClipLoadRoutine = handle;
}

engine::Task SoundControl::LoadClipRoutine(std::string key) {
    AudioClipRef clip;
    if (const std::optional<AudioClipInfo> info = AudioClipTable::GetAudioClipInfo(key)) {
        std::unique_ptr<AssetRequest> request =
            Assets().LoadAssetAsync(AssetKind::AudioClip, info->clipName, info->bundleName);
        co_await WaitForAsset(*request);
        clip = request->AssetAs<AudioClipRef>();
    }
    // Cleared before the callback, so a Play or Stop made from it does not try to stop this very
    // task.
    _audioClipLoadRoutine = {};
    // Without a table entry the clip is empty, yet it is still handed on, so SetClip silences the
    // previous sound.
    OnClipLoaded(std::move(clip));
}

void SoundControl::SetClip(AudioClipRef clip) {
    engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->clip = std::move(clip);
    source->loop = _playType == SOUND_PLAY_TYPE::Loop;
    source->SetTime(0.0);
    // Uses the key and play type LoadClip stored; without an entry the source keeps its former
    // volume.
    if (const std::optional<AudioClipInfo> info = AudioClipTable::GetAudioClipInfo(_audioClipKey)) {
        source->SetVolume(info->volume);
    }
}

// --- BgmSoundControl ------------------------------------------------------

void BgmSoundControl::Awake() {
    SoundControl::Awake();
    PubSubSystem::AddListener(this, &BgmSoundControl::OnBgmSettingChanged);
    _subscribed = true;
}

void BgmSoundControl::OnDestroy() {
    if (_subscribed) PubSubSystem::RemoveListener(this, &BgmSoundControl::OnBgmSettingChanged);
    _subscribed = false;
}

void BgmSoundControl::Play(std::string key, SOUND_PLAY_TYPE playType) {
    if (key.empty() || IsPlaying(key)) return;
    LoadClip(std::move(key), playType);
}

void BgmSoundControl::OnClipLoaded(AudioClipRef clip) {
    SetClip(std::move(clip));
    engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    // Started even when music is off, then paused, so that turning the setting on later has a
    // started clip to resume.
    source->Play();
    if (SoundSettings::BGM::IsOn()) {
        source->UnPause();
    } else {
        source->Pause();
    }
}

void BgmSoundControl::OnBgmSettingChanged(const BgmSettingChangedMessage& message) {
    engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    if (message.IsOn) {
        source->UnPause();
    } else {
        source->Pause();
    }
}

// --- EffectSoundControl ---------------------------------------------------

void EffectSoundControl::Play(std::string key, SOUND_PLAY_TYPE playType) {
    if (key.empty()) return;
    // Unlike music, a key that is already playing is loaded again, and SetClip then cuts off the
    // earlier play.
    LoadClip(std::move(key), playType);
}

void EffectSoundControl::OnClipLoaded(AudioClipRef clip) {
    SetClip(std::move(clip));
    engine::AudioSource* source = _audioSource.Get();
    if (source != nullptr && SoundSettings::Effect::IsOn()) source->Play();
}

}  // namespace tavor
