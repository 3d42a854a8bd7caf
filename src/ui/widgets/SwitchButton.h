#pragma once
// A two-state on/off button: `on` shows in the on state, `off` in the off
// state, a click on `button` switches to the other state. `onChangedValue`
// hears a switch before the objects change; `SetOn` / `SetOff` show a
// stored state without calling it, so an owner can show a setting without
// being called back. Objects are toggled only when their state differs.
//
// Threading: main thread only; the callback runs inside the button's click.
// The click subscription ends with the component.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tavor {

class SwitchButton : public engine::Component {
public:
    using OnChangedValue = std::function<void(bool isOn)>;

    // Set where the button is placed; any may be absent.
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;
    engine::Ref<engine::Button> button;
    OnChangedValue onChangedValue;

    void SetOn();
    void SetOff();
    // Calls `onChangedValue` with `value` first, then shows the state.
    void Switch(bool value);
    bool IsOn() const { return isOn; }

protected:
    void Awake() override;

private:
    bool isOn = true;
};

}  // namespace tavor
