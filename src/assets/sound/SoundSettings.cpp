/*
 * Keeps the music and effect switches in player preferences, without a cached copy; each reads as
 * on until a value is saved.
 */
#include "assets/sound/SoundSettings.h"

#include "app/PubSubSystem.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

bool SoundSettings::BGM::IsOn() { return AdvancedPlayerPrefs::GetBool(PrefKeys::SOUND_BGM, true); }

void SoundSettings::BGM::SetIsOn(bool on) {
    // Published before the value is stored, so a handler running during this call must use the
    // message's state, not IsOn().
    PubSubSystem::Publish(BgmSettingChangedMessage(on));
    AdvancedPlayerPrefs::SetBool(PrefKeys::SOUND_BGM, on);
}

bool SoundSettings::Effect::IsOn() { return AdvancedPlayerPrefs::GetBool(PrefKeys::SOUND_EFFECT, true); }

void SoundSettings::Effect::SetIsOn(bool on) { AdvancedPlayerPrefs::SetBool(PrefKeys::SOUND_EFFECT, on); }

}  // namespace tavor
