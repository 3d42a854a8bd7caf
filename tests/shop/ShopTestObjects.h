#pragma once
// Scene objects the shop tests build their screens from.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tavor::test {

// A child of `parent` named `name` that holds a text.
inline engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}

}  // namespace tavor::test
