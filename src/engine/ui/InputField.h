#pragma once
// A single-line text input: the text shown, its change stream, and the end
// of editing (what a player's typing delivers once they leave the field).
//
// Threading: main thread only; subscribers run inside the call that changed
// the text.
#include <string>

#include "engine/tasks/Observable.h"
#include "engine/ui/Selectable.h"

namespace tavor::engine {

class InputField : public Selectable {
public:
    InputField() = default;
    // A copy starts with no subscribers.
    InputField(const InputField& other) : Selectable(other), _text(other._text) {}

    Subject<std::string> onValueChanged;
    Subject<std::string> onEndEdit;

    const std::string& text() const { return _text; }
    // Delivers onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text) { _text = std::move(text); }
    // A player types `text` and leaves the field: the text changes and the
    // editing ends, when `IsInteractable()`; returns whether it did.
    bool Type(std::string text);

private:
    std::string _text;
};

}  // namespace tavor::engine
