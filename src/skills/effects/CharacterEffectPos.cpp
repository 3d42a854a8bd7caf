/*
 * Finds where an effect appears on a model by using the effect type as an index into its anchor
 * list; NONE (-1) and types past the list's end give the model's position.
 */
#include "skills/effects/CharacterEffectPos.h"

namespace tavor {

engine::Vector3 CharacterEffectPos::GetEffectPos(const engine::GameObject& model, EFFECT_POS_TYPE type) {
    const auto* anchors = model.GetComponentInChildren<CharacterEffectPos>(true);
    const auto index = static_cast<std::int32_t>(type);
    if (anchors != nullptr && index >= 0 && index < static_cast<std::int32_t>(anchors->characterEffectPos.size())) {
        if (const engine::Transform* anchor = anchors->characterEffectPos[static_cast<std::size_t>(index)].Get()) {
            return anchor->position();
        }
    }
    return model.transform().position();
}

}  // namespace tavor
