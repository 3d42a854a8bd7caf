#pragma once
// An on/off switch.
//
// Threading: main thread only; onValueChanged subscribers run inside the call
// that changed the value.
#include "engine/tasks/Observable.h"
#include "engine/ui/Selectable.h"
#include "engine/events/PointerHandlers.h"

namespace tavor::engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    // A copy starts with no subscribers.
    Toggle(const Toggle& other) : Selectable(other), _isOn(other._isOn) {}

    Subject<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Delivers onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    // A player's press: flips the value when `IsInteractable()`; returns
    // whether it did.
    bool Click();
    // A tap through the event system is a press.
    void OnPointerClick(const PointerEventData&) override { Click(); }

private:
    bool _isOn = false;
};

}  // namespace tavor::engine
