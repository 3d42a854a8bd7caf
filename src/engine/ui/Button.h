#pragma once
// A push button.
//
// Threading: main thread only; onClick subscribers run inside `Click`.
#include "engine/tasks/Observable.h"
#include "engine/ui/Selectable.h"
#include "engine/events/PointerHandlers.h"

namespace tavor::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    // A copy starts with no subscribers.
    Button(const Button& other) : Selectable(other) {}

    Subject<Unit> onClick;

    // A player's press: delivers onClick when `IsInteractable()`; returns
    // whether it did.
    bool Click();
    // A tap through the event system is a press.
    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace tavor::engine
