/*
 * Clones the renderer's material on waking, then sets that clone's texture offset on each fixed
 * step.
 */
#include "world/event/base/RepeatingBackground.h"

#include "engine/Engine.h"

namespace tavor {

void RepeatingBackground::Awake() {
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    // Its own material: the scroll does not move other renderers' pictures.
    _mat = renderer->material().Clone();
    renderer->SetMaterial(_mat);
    hasMainTextureProperty = _mat.HasTexture(MAIN_TEXTURE_PROPERTY_NAME);
}

void RepeatingBackground::FixedUpdate() {
    if (!hasMainTextureProperty) return;
    // Computed from the absolute time, not added up, so no rounding error accumulates: at 25 s
    // with a speed of 0.1 the offset is 2.5.
    _offset.x = static_cast<float>(engine::Engine::Instance().time().time()) * scrollSpeed;
    _offset.y = 0.0f;
    _mat.SetTextureOffset(MAIN_TEXTURE_PROPERTY_NAME, _offset);
}

void RepeatingBackground::OnCopied(const engine::CopyMap& map) { _renderer = Remap(map, _renderer); }

}  // namespace tavor
