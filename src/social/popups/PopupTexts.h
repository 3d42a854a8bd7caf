#pragma once
// Text setting shared by the friend and ranking screens.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

// Sets the label's text when the label is there.
inline void SetTextOf(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) text->text = value;
}

// Sets the label's colour when the label is there.
inline void SetColorOf(const engine::Ref<engine::Text>& label, const engine::Color& color) {
    if (engine::Text* text = label.Get()) text->color = color;
}

}  // namespace tavor
