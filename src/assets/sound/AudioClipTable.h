#pragma once
// The sound table: key text -> the clip to play, its volume and how soon it
// may play again.
//
// The table is the built-in text resource "AudioClipTable/AudioClipTable",
// one JSON object whose member names are key texts ("SOUND_COMMON.Click_1")
// and whose values are entries:
//
//   { "SOUND_COMMON.Click_1": { "key": "SOUND_COMMON.Click_1", "guid": "...",
//       "clipName": "click_1", "bundleName": "sound.common",
//       "isBuiltIn": true, "expirationTime": 0.1, "volume": 0.7 } }
//
// Every member of an entry is optional (defaults below); `key`, `guid` and
// `isBuiltIn` are authoring data that playback does not read. A member of
// the wrong type makes the text undecodable.
//
// The first lookup reads the resource once for the process; a missing
// resource or an undecodable text leaves the table empty (logged with what
// failed and where), so every key then plays nothing.
//
// Threading: main thread only.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "assets/sound/SoundKeys.h"
#include "foundation/Result.h"

namespace tavor {

struct AudioClipInfo {
    std::string key;
    std::string guid;
    // Asset name of the clip.
    std::string clipName;
    // The bundle that holds the clip (built-in or downloadable).
    std::string bundleName;
    bool isBuiltIn = false;
    // Seconds that must pass between two plays of the key.
    float expirationTime = 0.1f;
    // 0..1.
    float volume = 0.7f;

    friend bool operator==(const AudioClipInfo&, const AudioClipInfo&) = default;
};

class AudioClipTable {
public:
    using Entries = std::map<std::string, AudioClipInfo, std::less<>>;

    static constexpr std::string_view kResourceName = "AudioClipTable/AudioClipTable";

    // The enumerations the table covers, in the table's order. The splash
    // music (SOUND_MAIN_SPLASH) plays the same way but is not listed.
    static constexpr std::array<std::string_view, 13> SOUND_GROUPS = {
        SoundKeyTraits<SOUND_COMMON>::kTypeName,     SoundKeyTraits<SOUND_LOGIN>::kTypeName,
        SoundKeyTraits<SOUND_LOBBY>::kTypeName,      SoundKeyTraits<SOUND_BUDDY>::kTypeName,
        SoundKeyTraits<SOUND_SCOUT>::kTypeName,      SoundKeyTraits<SOUND_CUTSCENE>::kTypeName,
        SoundKeyTraits<SOUND_MAIN_PUXM>::kTypeName,  SoundKeyTraits<SOUND_GAME_PUX>::kTypeName,
        SoundKeyTraits<SOUND_GAME_PUXS>::kTypeName,  SoundKeyTraits<SOUND_GAME_PUXM>::kTypeName,
        SoundKeyTraits<SOUND_EVENT_COMMON>::kTypeName, SoundKeyTraits<SOUND_EVENT_STAGE>::kTypeName,
        SoundKeyTraits<SOUND_TUTORIAL_MAIN_CHAR_SEL>::kTypeName,
    };

    // The entry of a key text, or none (loads the table on first use).
    static std::optional<AudioClipInfo> GetAudioClipInfo(std::string_view key);

    template <SoundKeyEnum E>
    static std::string ConvertAudioClipKeyToGeneralizedStringKey(E key) {
        return SoundKeyText(key);
    }

    // Decodes a table text; the error names the entry (and member) that
    // failed, or the offset where the JSON stops parsing.
    static Result<Entries> Decode(std::string_view text);

    // Tests only: the next lookup reads the resource again.
    static void ResetForTests();

    // The whole table, read on first use (empty when the resource is missing
    // or undecodable).
    static const Entries& Table();
};

}  // namespace tavor
