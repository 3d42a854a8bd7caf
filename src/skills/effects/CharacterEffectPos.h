#pragma once
// The anchors on a 3D character model at which its skill effects appear,
// by EFFECT_POS_TYPE; set by the model's template.
//
// Threading: main thread only.
#include <cstdint>
#include <vector>

#include "engine/animation/Math.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace tavor {

enum class EFFECT_POS_TYPE : std::int32_t {
    NONE = -1,
    ATTACK_START = 0,
    SKILL_START = 1,
    SKILL_ACTIVE = 2,
    MAX = 3,
};

class CharacterEffectPos : public engine::Component {
public:
    CharacterEffectPos() = default;
    CharacterEffectPos(const CharacterEffectPos& other) : engine::Component(other), characterEffectPos(other.characterEffectPos) {}

    // The world position of the anchor of that type on `model` (its
    // CharacterEffectPos, on it or below it); the model's own position when
    // it has none, the list is shorter, or the anchor is empty.
    static engine::Vector3 GetEffectPos(const engine::GameObject& model, EFFECT_POS_TYPE type);

    std::vector<engine::Ref<engine::Transform>> characterEffectPos;

protected:
    void OnCopied(const engine::CopyMap& map) override { RemapAll(map, characterEffectPos); }
};

}  // namespace tavor
