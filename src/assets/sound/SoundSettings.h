#pragma once
// The player's two sound switches, kept in the preference store as 1 or 0
// under "tavor.bgm.on" and "tavor.effect.on"; both read true when absent.
//
// Switching music sets the preference after publishing a
// BgmSettingChangedMessage (app/BusMessages.h), so the music control pauses
// or resumes at once.
// Switching effects only stores the value: effects already playing go on,
// later ones start silent.
//
// Threading: main thread only.
#include "app/BusMessages.h"

namespace tavor {

struct SoundSettings {
    struct BGM {
        static bool IsOn();
        static void SetIsOn(bool on);
    };
    struct Effect {
        static bool IsOn();
        static void SetIsOn(bool on);
    };
};

}  // namespace tavor
