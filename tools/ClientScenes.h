#pragma once
// The game's scenes as the client host registers them: the empty scene the
// scene flow passes through, and shells of every game scene (login, lobby,
// character selection, scout, single-player stage, versus lobby, versus game,
// cut-scene) that later parts of the client fill. A main scene's shell
// carries the scene's root component (the extra scenes, scout and cut-scene,
// leave the main scene's in place), and every shell lifts the loading
// indicator when its scene starts, as the real screens do once they show.
//
// Main thread only.
#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

// `onLoginScene` runs when the login scene is built, after its root: the
// host adds the login sequence's controller there.
void RegisterClientScenes(engine::SceneManager& scenes,
                          std::function<void(engine::GameObject& root)> onLoginScene = {});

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
