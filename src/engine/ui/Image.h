#pragma once
// A picture of the interface. State only: what a player would see.
//
// Threading: main thread only.
#include <algorithm>
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace tavor::engine {

class Image : public Component {
public:
    // The picture set in the scene; none for none.
    Sprite sprite;
    // Shown instead of `sprite` while set (a picture made at run time).
    Sprite overrideSprite;
    // None: the interface's default drawing.
    Material material;
    Color color = Color::white();
    bool raycastTarget = true;

    // The picture shown.
    const Sprite& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float value) { _fillAmount = value >= 0.0f ? std::min(value, 1.0f) : 0.0f; }

private:
    float _fillAmount = 1.0f;
};

}  // namespace tavor::engine
