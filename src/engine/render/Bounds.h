#pragma once
// An axis-aligned box in world space: centre and size.
//
// Plain value; no threading concerns.
#include <algorithm>

#include "engine/animation/Math.h"

namespace tavor::engine {

struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    // Grows to hold `other` too.
    void Encapsulate(const Bounds& other) {
        const Vector3 a = min(), b = max(), c = other.min(), d = other.max();
        SetMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                  {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
    }
    // Faces included.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace tavor::engine
