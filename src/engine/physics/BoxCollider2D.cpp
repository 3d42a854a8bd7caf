/*
 * Works out the collider's world rectangle from position and scale on each call; the bounds and
 * the point test both build on it, so nothing here needs updating when the object moves.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/Transform.h"

namespace tavor::engine {

Rect BoxCollider2D::worldRect() const {
    const Vector3 p = transform().position();
    const Vector3 s = transform().lossyScale();
    const Vector2 center{p.x + offset.x * s.x, p.y + offset.y * s.y};
    // Without `fabs`, size 2 at scale -3 would give a half width of -3 instead of 3.
    const Vector2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    return Rect(center.x - half.x, center.y - half.y, half.x * 2.0f, half.y * 2.0f);
}

Bounds BoxCollider2D::bounds() const {
    const Rect r = worldRect();
    const Vector2 c = r.center();
    return Bounds({c.x, c.y, transform().position().z}, {r.width, r.height, 0.0f});
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    const Rect r = worldRect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace tavor::engine
