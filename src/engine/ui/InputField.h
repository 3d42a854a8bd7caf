#pragma once
// A single-line text input: the text shown, its change stream, and the end
// of editing (what a player's typing delivers once they leave the field).
//
// Threading: main thread only; subscribers run inside the call that changed
// the text.
#include <functional>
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

    // What a player's typing may insert: given the text before and the
    // typed text, the text that stays (code-set text is not filtered).
    std::function<std::string(const std::string& before, const std::string& typed)> validateInput;

    const std::string& text() const { return _text; }
    bool isFocused() const { return _focused; }
    void SetFocus(bool focused) { _focused = focused; }
    // Delivers onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text) { _text = std::move(text); }
    // A player selects the field, types `text` over what it held (through
    // `validateInput`) and leaves it: the text changes and the editing ends,
    // when `IsInteractable()`; returns whether it did.
    bool Type(std::string text);

private:
    std::string _text;
    bool _focused = false;
};

}  // namespace tavor::engine
