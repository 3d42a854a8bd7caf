#pragma once
// The board's touch surface and the holder of its drawing layers. Only the
// layers and the area's rectangle live here so far: pieces are placed into
// the layers, and the rectangle, centred on the area's world position, is
// the frame of every conversion between board units and world points.
//
// Threading: main thread only.
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameCellArea : public MonoBehaviourUI {
public:
    PuxGameCellArea() = default;
    PuxGameCellArea(const PuxGameCellArea& other) : MonoBehaviourUI(other) {}

    // Layers, bottom first: big coins, ordinary pieces (launcher and preview
    // pills included), edges, asteroids.
    engine::Ref<engine::Transform> specialBigCoin;
    engine::Ref<engine::Transform> normalBlock;
    engine::Ref<engine::Transform> normalEdge;
    engine::Ref<engine::Transform> specialUfo;
};

}  // namespace tavor
