#include "engine/ui/InputField.h"

namespace tavor::engine {

void InputField::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    onValueChanged.OnNext(_text);
}

bool InputField::Type(std::string text) {
    if (!IsInteractable()) return false;
    SetText(std::move(text));
    onEndEdit.OnNext(_text);
    return true;
}

}  // namespace tavor::engine
