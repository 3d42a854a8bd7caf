#pragma once
// The base of components that draw in the world: materials, a sorting layer
// and order, and the box they cover.
//
// Threading: main thread only.
//
// Drawing order among renderers seen by one camera: higher sorting layer
// value (Layers.h) later, then higher `sortingOrder` later.
//
// Bounds: `localBounds` is in the object's own space (set by the template
// or, for sprites, by the sprite); bounds() places it in the world with the
// object's position and lossy scale, axis-aligned (rotations are not
// applied to the box).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"

namespace tavor::engine {

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::vector<Material> materials;
    Bounds localBounds;

    int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }
    // The first material, or none.
    Material material() const { return materials.empty() ? Material() : materials.front(); }
    void SetMaterial(Material m);

    // The box covered in the world.
    Bounds bounds() const;

protected:
    virtual Bounds ownBounds() const { return localBounds; }
};

}  // namespace tavor::engine
