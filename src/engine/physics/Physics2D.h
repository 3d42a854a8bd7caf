#pragma once
// Queries against the 2D box colliders of the loaded scenes.
//
// Threading: main thread only. Queries call nothing back.
//
// A collider takes part when it is active and enabled and its object's layer
// is in the query's layer mask.
//
// Hit order (both queries): nearest first, by distance along the ray; equal
// distances keep scene order (scenes in load order, each tree depth first, the
// order of FindObjectsOfType).
#include <limits>
#include <vector>

#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Ray.h"
#include "engine/render/Layers.h"

namespace tavor::engine {

struct RaycastHit2D {
    Ref<BoxCollider2D> collider;
    // Where the ray meets the collider (x, y in world units).
    Vector2 point;
    // Along the ray from its origin.
    float distance = 0.0f;
};

namespace Physics2D {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A ray in the x-y plane from `origin` along `direction` (need not be unit;
// a zero direction hits only the boxes holding the origin). A box holding
// the origin is hit at distance 0 at the origin; others where the ray enters
// them.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                     int layerMask = LayerMask::Everything);

// A 3D ray (for example from a camera through a screen point) against each
// box in its plane: a hit where the ray crosses the plane inside the box, at
// most `distance` along the ray. A ray parallel to the planes hits nothing.
std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = kInfinity,
                                                int layerMask = LayerMask::Everything);

// Every box holding the point, in scene order.
std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::Everything);

}  // namespace Physics2D

}  // namespace tavor::engine
