#pragma once
// A half-line in world space: origin and unit direction.
//
// Plain value; no threading concerns.
#include "engine/animation/Math.h"

namespace tavor::engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tavor::engine
