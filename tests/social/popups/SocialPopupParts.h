#pragma once
// What the social popups' tests share: the player's user number and the
// scene objects their layouts are built from.
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tavor::test {

// The user number of the player.
inline constexpr std::int64_t kMe = 42;

inline engine::GameObject* AddChild(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent.transform());
}

inline engine::Text* AddLabel(engine::GameObject& parent, const std::string& name) {
    return AddChild(parent, name)->AddComponent<engine::Text>();
}

}  // namespace tavor::test
