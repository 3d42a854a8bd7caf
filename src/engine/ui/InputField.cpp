/*
 * Stores the text and reports changes; typed entry also ends the edit.
 */
#include "engine/ui/InputField.h"

namespace tavor::engine {

void InputField::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    onValueChanged.OnNext(_text);
}

bool InputField::Type(std::string text) {
    if (!IsInteractable()) return false;
    _focused = true;
    // The before-text is empty because typing replaces the whole content.
    SetText(validateInput ? validateInput({}, text) : std::move(text));
    _focused = false;
    onEndEdit.OnNext(_text);
    return true;
}

}  // namespace tavor::engine
