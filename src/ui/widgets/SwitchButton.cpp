/*
 * Keeps isOn and the two objects in step, with clicks going through Switch.
 */
#include "ui/widgets/SwitchButton.h"

#include "foundation/MonoBehaviourUI.h"

namespace tavor {

void SwitchButton::Awake() {
    if (button) button->onClick.Subscribe([this] { Switch(!isOn); }).AddTo(lifetime());
    // Resets to on, so a stored off state must be applied after Awake.
    SetOn();
}

void SwitchButton::SetOn() {
    isOn = true;
    MonoBehaviourUI::SetObjectActive(on, true);
    MonoBehaviourUI::SetObjectActive(off, false);
}

void SwitchButton::SetOff() {
    isOn = false;
    MonoBehaviourUI::SetObjectActive(on, false);
    MonoBehaviourUI::SetObjectActive(off, true);
}

void SwitchButton::Switch(bool value) {
    // IsOn() still returns the old state during this call.
    if (onChangedValue) onChangedValue(value);
    if (value) {
        SetOn();
    } else {
        SetOff();
    }
}

}  // namespace tavor
