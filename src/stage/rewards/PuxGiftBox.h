#pragma once
// A gift box: shown with its "appear" trigger and sound; the box button
// opens it once (the "open" trigger, looping effects stopped, the open
// sound) until the next `Init`; the OK button hides it.
//
// Threading: main thread only; the buttons' subscribers run inside their
// clicks. No stage code calls it; scene data does.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "rules/PuxSound.h"

namespace tavor {

struct PuxGiftBoxServices {
    // Unset: silent.
    std::function<void(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play)> playSound;
    std::function<void(SOUND_DATA_TYPE type)> stopSound;
};

class PuxGiftBox final : public engine::Component {
public:
    engine::Ref<engine::Button> boxButton;
    engine::Ref<engine::Button> okButton;

    engine::Button* GetBoxButton() const { return boxButton.Get(); }
    engine::Button* GetOKButton() const { return okButton.Get(); }
    bool Opened() const { return opend; }

    void SetServices(PuxGiftBoxServices services) { _services = std::move(services); }
    void Init();
    void Show();
    void Hide();

protected:
    void Awake() override;

private:
    void OnClickBox();
    void PlaySound(const std::string& key);

    engine::Ref<engine::Animator> animator;
    bool opend = false;
    PuxGiftBoxServices _services;
    engine::Subscription _boxClick;
    engine::Subscription _okClick;
};

}  // namespace tavor
