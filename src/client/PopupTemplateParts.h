#pragma once
// The pieces the built-in popup templates are laid out with.
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tavor::popup_parts {

inline engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

inline engine::Text* Label(engine::GameObject& parent, const char* name, int fontSize = 30) {
    auto* text = Child(parent, name)->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

// A button over a picture that takes the taps.
inline engine::Button* ButtonOf(engine::GameObject& parent, const char* name) {
    engine::GameObject* object = Child(parent, name);
    object->AddComponent<engine::Image>()->raycastTarget = true;
    return object->AddComponent<engine::Button>();
}

}  // namespace tavor::popup_parts
