#pragma once
// A 2D box that ray and point queries hit (Physics2D.h). It lies in the
// plane z = its object's world z.
//
// Threading: main thread only.
//
// World box: centre = object position (x, y) + offset * lossyScale, size =
// size * |lossyScale|, axis-aligned (rotations are not applied to the box).
// Edges belong to the box.
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Rect.h"

namespace tavor::engine {

class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;
    // Kept for templates; queries hit triggers as well.
    bool isTrigger = false;

    Rect worldRect() const;
    // The world box, with no depth.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
};

}  // namespace tavor::engine
