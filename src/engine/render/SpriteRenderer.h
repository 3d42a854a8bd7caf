#pragma once
// Draws a sprite in the world. Its bounds are the sprite's (Sprite::bounds),
// mirrored by the flips.
//
// Threading: main thread only.
#include "engine/animation/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace tavor::engine {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

protected:
    Bounds ownBounds() const override {
        Bounds b = sprite.bounds();
        if (flipX) b.center.x = -b.center.x;
        if (flipY) b.center.y = -b.center.y;
        return b;
    }
};

}  // namespace tavor::engine
