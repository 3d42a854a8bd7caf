/*
 * Flips or sets the switch; setting the value it already has notifies nobody.
 */
#include "engine/ui/Toggle.h"

namespace tavor::engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    onValueChanged.OnNext(on);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!_isOn);
    return true;
}

}  // namespace tavor::engine
