#pragma once
// Scrolls a renderer's picture sideways: on each fixed step the material's
// "_MainTex" offset x is the game time since start × `scrollSpeed` (texture
// widths per second). Nothing when the material has no such texture.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tavor {

class RepeatingBackground : public engine::Component {
public:
    static constexpr const char* MAIN_TEXTURE_PROPERTY_NAME = "_MainTex";

    engine::Ref<engine::Renderer> _renderer;
    float scrollSpeed = 0.1f;

    bool HasMainTextureProperty() const { return hasMainTextureProperty; }
    engine::Vector2 Offset() const { return _offset; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool hasMainTextureProperty = false;
    engine::Material _mat;
    engine::Vector2 _offset;
};

}  // namespace tavor
