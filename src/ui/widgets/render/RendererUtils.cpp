/*
 * Merges renderer boxes into one; the overloads for objects collect their renderers and hand them
 * to the list version, which does the filtering and merging.
 */
#include "ui/widgets/render/RendererUtils.h"

#include <optional>

namespace tavor {

engine::Bounds RendererUtils::GetBounds(const std::vector<engine::Renderer*>* renderers) {
    // Stays unset until the first usable renderer, because growing a default box would pull the
    // origin in: boxes spanning 10 to 12 and 15 to 16 must give 10 to 16, not 0 to 16.
    std::optional<engine::Bounds> result;
    if (renderers) {
        for (const engine::Renderer* r : *renderers) {
            if (!r || !r->enabled()) continue;
            if (result) {
                result->Encapsulate(r->bounds());
            } else {
                result = r->bounds();
            }
        }
    }
    return result.value_or(engine::Bounds{});
}

engine::Bounds RendererUtils::GetBounds(const engine::GameObject* object) {
    if (!object) return {};
    const std::vector<engine::Renderer*> renderers = object->GetComponentsInChildren<engine::Renderer>(false);
    return GetBounds(&renderers);
}

engine::Bounds RendererUtils::GetBounds(const std::vector<engine::GameObject*>* objects) {
    if (!objects || objects->empty()) return {};
    std::vector<engine::Renderer*> renderers;
    for (const engine::GameObject* o : *objects) {
        if (!o) continue;
        // A renderer collected twice through nested objects does not change the enclosing box.
        for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>(false)) renderers.push_back(r);
    }
    return GetBounds(&renderers);
}

}  // namespace tavor
