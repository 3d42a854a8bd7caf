#pragma once
// Put on a camera's object to let pointers hit 2D box colliders through that
// camera. A collider is hit when its layer is in both the camera's culling
// mask and `eventMask`. Disabling the raycaster blocks pointer input through
// the camera.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/render/Layers.h"

namespace tavor::engine {

class Physics2DRaycaster : public Component {
public:
    int eventMask = LayerMask::Everything;
};

}  // namespace tavor::engine
