#pragma once
// A gift box: shown with its "appear" trigger and sound; the box button
// opens it once (the "open" trigger, looping effects stopped, the open
// sound) until the next `Init`; the OK button hides it.
//
// Threading: main thread only; the buttons' subscribers run inside their
// clicks. No stage code calls it; scene data does.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"

namespace tavor {

struct PuxGiftBoxServices {
    // The box's effects; opening it also stops the looping effects.
    Sounds& sounds;
};

class PuxGiftBox final : public engine::Component {
public:
    engine::Ref<engine::Button> boxButton;
    engine::Ref<engine::Button> okButton;

    engine::Button* GetBoxButton() const { return boxButton.Get(); }
    engine::Button* GetOKButton() const { return okButton.Get(); }
    bool Opened() const { return opend; }

    void SetServices(PuxGiftBoxServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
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
    // Empty until installed: the box is then silent.
    std::optional<PuxGiftBoxServices> _services;
    engine::Subscription _boxClick;
    engine::Subscription _okClick;
};

}  // namespace tavor
