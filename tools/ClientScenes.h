#pragma once
// The host's player on the login screens.
//
// Main thread only.
#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

// The player of a headless host on the login screens: once a frame it looks
// at the top popup of the stack and, when it is one of the login's screens
// that it has not answered yet and the popup is idle, taps what a new
// player would (new game on the new-player screen, agree on the agreement,
// the current game language in the language list, then OK; OK on a message
// box), logging each answer ("screen PopupUserAgreement: accepted"). It logs
// "login: paused (tap to start)" when the tap-to-start button shows; it
// never taps it.
class HostLoginPlayer final : public engine::Component {
protected:
    void Update() override;

private:
    void Answer(PopupBase& popup);

    std::weak_ptr<PopupHandle> _answered;
    bool _tapToStartShown = false;
};

}  // namespace tavor
