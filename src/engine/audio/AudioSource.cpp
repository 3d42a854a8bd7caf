/*
 * Models playback as clock arithmetic. `_time` counts up through `clip`, each one-shot counts down
 * in `_oneShotsLeft`, and LateUpdate moves both by the same step. Play and PlayOneShot first
 * append to `_plays` through Record, then set that state. One `_paused` flag freezes both kinds
 * together, and Halt is the reset shared by Stop and OnDisable.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      pitch(other.pitch),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      _volume(other._volume) {}

// NaN fails the comparison and so takes the 0 branch.
void AudioSource::SetVolume(float volume) { _volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on '") + name() + "': " + what + " on an inactive or disabled source");
    return false;
}

void AudioSource::Record(const AudioClip* played, float volume, bool oneShot) {
    const Time& t = Engine::Instance().time();
    // The volume stored leaves out the mixer groups, whose path is kept as text, so a record does
    // not keep a group alive.
    _plays.push_back({played ? played->name : std::string(), played ? played->length : 0.0, volume, mute, loop && !oneShot,
                      oneShot, outputAudioMixerGroup ? outputAudioMixerGroup->path() : std::string(), t.frame(),
                      t.unscaledTime()});
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    Record(clip.get(), _volume, false);
    _playing = clip != nullptr;
    // The flag is shared, so this also releases one-shots held by a pause.
    _paused = false;
    _time = 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on '" + name() + "': PlayOneShot without a clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    const float scale = volumeScale >= 0.0f ? volumeScale : 0.0f;
    // The scale may exceed 1 but the product may not: 0.5 with a scale of 3 gives 1.5, recorded as
    // 1.
    Record(oneShot.get(), std::min(_volume * scale, 1.0f), true);
    _oneShotsLeft.push_back(oneShot->length);
}

void AudioSource::Halt() {
    _playing = false;
    _paused = false;
    _time = 0.0;
    _oneShotsLeft.clear();
}

void AudioSource::Stop() { Halt(); }

void AudioSource::Pause() {
    // Ignored while idle: a flag set then would hold back a later PlayOneShot, which does not
    // clear it.
    if (_playing || !_oneShotsLeft.empty()) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

bool AudioSource::isPlaying() const { return !_paused && (_playing || !_oneShotsLeft.empty()); }

void AudioSource::SetTime(double seconds) {
    const double length = clip ? clip->length : 0.0;
    _time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    return _volume * (outputAudioMixerGroup ? outputAudioMixerGroup->EffectiveVolume() : 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Halt(); }

void AudioSource::LateUpdate() {
    if (_paused) return;
    const double rate = std::isfinite(pitch) && pitch > 0.0f ? pitch : 0.0;
    const double step = Engine::Instance().time().unscaledDeltaTime() * rate;
    for (double& left : _oneShotsLeft) left -= step;
    // The tolerance ends a one-shot on time when repeated subtraction leaves a tiny remainder.
    std::erase_if(_oneShotsLeft, [](double left) { return left <= kTimeEpsilon; });
    if (!_playing) return;
    // Read each frame because `clip` can be replaced during play; if it was cleared, the length is
    // 0 and playback ends below.
    const double length = clip ? clip->length : 0.0;
    _time += step;
    if (_time < length - kTimeEpsilon) return;
    if (loop && length > 0) {
        // Keeps the overshoot, so a 2 s clip that reaches 2.3 goes on from 0.3. The length check
        // above matters because fmod by zero yields NaN.
        _time = std::fmod(_time, length);
    } else {
        _playing = false;
        _time = 0.0;
    }
}

}  // namespace tavor::engine
