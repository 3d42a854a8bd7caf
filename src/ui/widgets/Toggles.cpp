/*
 * Applies a toggle's current value once, then follows its changes until the component's lifetime
 * ends.
 */
#include "ui/widgets/Toggles.h"

#include "engine/GameObject.h"

namespace tavor {

void ToggleOnOff::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    Apply(toggle->isOn());
    toggle->onValueChanged.Subscribe([this](const bool& isOn) { Apply(isOn); }).AddTo(lifetime());
}

void ToggleOnOff::Apply(bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

void ToggleTextColor::Awake() {
    // Replaces a text set beforehand with the object's own.
    targetText = GetComponent<engine::Text>();
    // The toggle must be set before Awake, as nothing subscribes later.
    if (!targetToggle) return;
    targetToggle->onValueChanged.Subscribe([this](const bool& isOn) { Apply(isOn); }).AddTo(lifetime());
    Apply(targetToggle->isOn());
}

void ToggleTextColor::Apply(bool isOn) {
    if (targetText) targetText->color = isOn ? onColor : offColor;
}

}  // namespace tavor
