#pragma once
// The sounds a component plays, as one collaborator: music and effects by
// their key text, "<group>.<member>" ("SOUND_COMMON.Click_1"), or by a key
// of the sound key vocabulary (assets/sound/SoundKeys.h).
//
// `NoSounds()` is the silent choice, written out where a component may play
// nothing; `RecordingSounds` keeps what was asked, for tests.
//
// Main thread only. No call calls back.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "rules/PuxSound.h"

namespace tavor {

// A key text "<group>.<member>" composed in place, so that playing a key
// of the vocabulary takes nothing from the heap; only a longer text does.
class ComposedSoundKey {
public:
    ComposedSoundKey(std::string_view group, std::string_view member);
    // A value that names no member gives its number ("SOUND_LOGIN.7").
    template <SoundKeyEnum E>
    explicit ComposedSoundKey(E key) {
        const std::string_view name = SoundKeyTraits<E>::Name(key);
        if (name.empty()) {
            Compose(SoundKeyTraits<E>::kTypeName, static_cast<long long>(key));
        } else {
            Compose(SoundKeyTraits<E>::kTypeName, name);
        }
    }
    ComposedSoundKey(const ComposedSoundKey&) = delete;
    ComposedSoundKey& operator=(const ComposedSoundKey&) = delete;

    std::string_view View() const { return _long.empty() ? std::string_view(_buffer.data(), _size) : _long; }

private:
    void Compose(std::string_view group, std::string_view member);
    void Compose(std::string_view group, long long number);

    std::array<char, 64> _buffer{};
    std::size_t _size = 0;
    std::string _long;
};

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
        Effect(ComposedSoundKey(key).View());
    }
    template <SoundKeyEnum E>
    void Play(E key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once) {
        Play(ComposedSoundKey(key).View(), type, play);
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
