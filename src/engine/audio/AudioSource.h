#pragma once
// A sound player on an object, on the engine clock.
//
// Play starts `clip` from time 0 (again, if it was playing). A playing
// source advances by the frame's unscaled delta × `pitch` in LateUpdate
// (sound runs in real time: the time scale does not slow it) and stops once
// the clip's length has passed, unless it loops. Pause holds it where it is
// (isPlaying reads false) until UnPause; Stop ends it and rewinds.
// PlayOneShot plays a clip alongside, once, without touching `clip`;
// isPlaying is true while anything plays. Muting (or a muted or silent
// mixer group) changes only what is heard (`EffectiveVolume`), not the
// playing or the record.
//
// An inactive or disabled source cannot play: Play and PlayOneShot log a
// warning and do nothing. Enabling it with `playOnAwake` and a clip plays
// the clip; disabling it stops it.
//
// Records: every play that started is appended to `plays()` with the clip
// and the settings it started with (a Play without a clip too: it starts
// nothing audible and ends at once).
//
// Copies (Instantiate) take the clip and settings, not the playing or the
// record.
//
// Threading: main thread only. No call calls back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace tavor::engine {

struct AudioPlay {
    std::string clip;  // empty when there was none
    double clipLength = 0.0;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool oneShot = false;
    std::string group;  // mixer group path, empty for none
    int64_t frame = 0;
    double time = 0.0;  // engine unscaled time at the start
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // Playback rate; negative or non-finite values count as 0.
    float pitch = 1.0f;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    float volume() const { return _volume; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetVolume(float volume);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    // Seconds into `clip`.
    double time() const { return _time; }
    // Clamped to the clip.
    void SetTime(double seconds);
    // What a listener hears of it now: volume × mixer groups; 0 when muted.
    float EffectiveVolume() const;

    const std::vector<AudioPlay>& plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool CanPlay(const char* what);
    void Record(const AudioClip* played, float volume, bool oneShot);
    void Halt();

    float _volume = 1.0f;
    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    std::vector<double> _oneShotsLeft;  // seconds each one-shot still plays
    std::vector<AudioPlay> _plays;
};

}  // namespace tavor::engine
