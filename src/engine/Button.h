#pragma once
// A push button.
//
// Threading: main thread only; onClick subscribers run inside `Click`.
#include "engine/Observable.h"
#include "engine/Selectable.h"

namespace tavor::engine {

class Button : public Selectable {
public:
    Button() = default;
    // A copy starts with no subscribers.
    Button(const Button& other) : Selectable(other) {}

    Subject<Unit> onClick;

    // A player's press: delivers onClick when `IsInteractable()`; returns
    // whether it did.
    bool Click();
};

}  // namespace tavor::engine
