#pragma once
// The sounds a component plays, as one collaborator: music and effects by
// their key text, "<group>.<member>" ("SOUND_COMMON.Click_1"), or by a key
// of the sound key vocabulary (assets/sound/SoundKeys.h).
//
// `NoSounds()` is the silent choice, written out where a component may play
// nothing; `RecordingSounds` keeps what was asked, for tests.
//
// Main thread only. No call calls back.
#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "rules/PuxSound.h"

namespace tavor {

class Sounds {
public:
    virtual ~Sounds() = default;

    virtual void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) = 0;
    // Stops what the channel of `type` plays.
    virtual void Stop(SOUND_DATA_TYPE type) = 0;
    virtual bool IsPlaying(std::string_view key) const = 0;

    // One play on an effect channel.
    void Effect(std::string_view key) { Play(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once); }
    void Effect(std::string_view group, std::string_view member);
    template <SoundKeyEnum E>
    void Effect(E key) {
        Effect(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key));
    }
    template <SoundKeyEnum E>
    void Play(E key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once) {
        Play(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key), type, play);
    }
    void StopBgm() { Stop(SOUND_DATA_TYPE::BGM); }
};

// Plays nothing; nothing is playing.
Sounds& NoSounds();

class RecordingSounds final : public Sounds {
public:
    using Sounds::Play;
    struct Played {
        std::string key;
        SOUND_DATA_TYPE type;
        SOUND_PLAY_TYPE play;
        friend bool operator==(const Played&, const Played&) = default;
    };

    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        played.push_back({std::string(key), type, play});
    }
    void Stop(SOUND_DATA_TYPE type) override { stops.push_back(type); }
    // A key played once counts as playing until the test clears the list.
    bool IsPlaying(std::string_view key) const override;

    // The keys played, in order.
    std::vector<std::string> Keys() const;

    std::vector<Played> played;
    std::vector<SOUND_DATA_TYPE> stops;
};

}  // namespace tavor
