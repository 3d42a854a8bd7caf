#pragma once
// The achievements service as the login road uses it. There is no
// achievements service off the phone, so a sign-in never succeeds: the
// callback hears false. The first sign-in of an installation is the
// interactive one; it clears "tavor.gpgs.first.boot" (PrefKeys) as on the phone, so
// that later ones are silent.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts afresh). `AutoSignIn` calls
// back before it returns.
#include <functional>
#include <string>
#include <vector>

#include "foundation/Singleton.h"

namespace tavor {

class AchievementManager : public Singleton<AchievementManager> {
public:

    // Once; later calls change nothing.
    void Init();
    bool IsInitialized() const { return _initialized; }
    bool IsSignedIn() const { return _signedIn; }
    void AutoSignIn(std::function<void(bool signedIn)> onDone);

    // "Init", "SignIn silent", "SignIn interactive".
    const std::vector<std::string>& Calls() const { return _calls; }

private:
    bool _initialized = false;
    bool _signedIn = false;
    std::vector<std::string> _calls;
};

}  // namespace tavor
