#pragma once
// The icon on top of the event world (a screen element the event world's
// scene shows and hides through the UI manager): a tap inside the event
// world goes back to the lobby; anywhere else it loads the event world.
//
// Threading: main thread only.
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "ui/v2/UIManager.h"

namespace tavor {

class AstrineEventIconController : public UIObjectBase {
public:
    AstrineEventIconController() = default;
    AstrineEventIconController(const AstrineEventIconController& other)
        : UIObjectBase(other), _button(other._button) {}

    // The icon's button, bound to `OnClick` when the icon starts.
    engine::Ref<engine::Button> _button;

    void OnClick();

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Subscription _click;
};

}  // namespace tavor
