#pragma once
// The laid-out objects the tutorial controllers are built from.
//
// Main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tavor::tutorial_parts {

inline engine::GameObject* Part(const std::string& name, engine::GameObject& parent, bool shown) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    go->SetActive(shown);
    return go;
}

// A picture under `holder`; under a hidden holder, a template whose copies
// the controller shows.
inline engine::Ref<engine::GameObject> Picture(const std::string& name, engine::GameObject& holder) {
    engine::GameObject* go = Part(name, holder, true);
    go->AddComponent<engine::Image>();
    return engine::Ref<engine::GameObject>(go);
}

}  // namespace tavor::tutorial_parts
