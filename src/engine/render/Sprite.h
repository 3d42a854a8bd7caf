#pragma once
// A picture cut from a texture: its pixel rectangle, pivot and how many
// pixels make one world unit.
//
// Threading: main thread only.
#include <memory>
#include <string>

#include "engine/animation/Math.h"
#include "engine/render/AssetHandle.h"
#include "engine/render/Bounds.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace tavor::engine {

namespace detail {
struct SpriteRecord {
    std::string name;
    Texture texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};
}  // namespace detail

class Sprite : public AssetHandle<detail::SpriteRecord> {
public:
    Sprite() = default;
    // An empty `rect` takes the whole texture. `pivot` is relative to the
    // rectangle (0..1 per axis); a non-positive or non-finite
    // `pixelsPerUnit` counts as 100.
    static Sprite Create(std::string name, Texture texture = {}, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                         float pixelsPerUnit = 100.0f) {
        auto r = std::make_shared<detail::SpriteRecord>();
        r->name = std::move(name);
        if (rect.width <= 0 && rect.height <= 0 && texture) {
            rect = Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
        }
        r->texture = std::move(texture);
        r->rect = rect;
        r->pivot = pivot;
        r->pixelsPerUnit = pixelsPerUnit > 0.0f && pixelsPerUnit < 1e30f ? pixelsPerUnit : 100.0f;
        Sprite s;
        s._record = std::move(r);
        return s;
    }

    Texture texture() const { return _record ? _record->texture : Texture(); }
    Rect rect() const { return _record ? _record->rect : Rect(); }
    Vector2 pivot() const { return _record ? _record->pivot : Vector2(0.5f, 0.5f); }
    float pixelsPerUnit() const { return _record ? _record->pixelsPerUnit : 100.0f; }
    // In the sprite's own space (world units, the pivot at the origin).
    Bounds bounds() const {
        if (!_record) return {};
        const float ppu = _record->pixelsPerUnit;
        const Vector2 size{_record->rect.width / ppu, _record->rect.height / ppu};
        const Vector2 pivot = _record->pivot;
        return Bounds({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f}, {size.x, size.y, 0.0f});
    }
};

}  // namespace tavor::engine
