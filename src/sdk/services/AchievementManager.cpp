#include "sdk/services/AchievementManager.h"

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

void AchievementManager::Init() {
    if (_initialized) return;
    _initialized = true;
    _calls.emplace_back("Init");
}

void AchievementManager::AutoSignIn(std::function<void(bool signedIn)> onDone) {
    if (!_signedIn) {
        const bool interactive = AdvancedPlayerPrefs::GetBool(PrefKeys::GPGS_FIRST_BOOT, true);
        _calls.emplace_back(interactive ? "SignIn interactive" : "SignIn silent");
        if (interactive) AdvancedPlayerPrefs::SetBool(PrefKeys::GPGS_FIRST_BOOT, false);
    }
    if (onDone) onDone(_signedIn);
}

}  // namespace tavor
