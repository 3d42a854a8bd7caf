#pragma once
// Moves a whole object tree to a sorting order.
//
// Threading: main thread only.
#include "engine/GameObject.h"

namespace tavor {

class RenderingOrderHelper {
public:
    // Turns on the sorting override of the object's own canvas and shifts
    // every canvas and renderer of the tree (inactive ones included) by
    // `order` minus that canvas's order, so the root canvas ends at `order`
    // and everything beneath keeps its offset. Nothing without a canvas on
    // the object.
    static void SetSortingOrder(engine::GameObject* object, int order);
    // Adds `baseOrder` to every canvas (turning its override on) and every
    // renderer of the object and its descendants, inactive ones included.
    static void AdjustSortingOrder(engine::GameObject* object, int baseOrder);
};

}  // namespace tavor
