/*
 * Swaps a renderer's first material and turns its local box into a world one, taking that box from
 * the virtual ownBounds so a sprite's flips count.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/Transform.h"

namespace tavor::engine {

void Renderer::SetMaterial(Material m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

Bounds Renderer::bounds() const {
    const Bounds local = ownBounds();
    const Vector3 p = transform().position();
    const Vector3 s = transform().lossyScale();
    // A scale of -2 moves a centre of 1 to -2, but a size of 3 becomes 6, never negative.
    return Bounds({p.x + local.center.x * s.x, p.y + local.center.y * s.y, p.z + local.center.z * s.z},
                  {std::fabs(local.size.x * s.x), std::fabs(local.size.y * s.y), std::fabs(local.size.z * s.z)});
}

}  // namespace tavor::engine
