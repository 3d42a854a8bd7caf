/*
 * Reorders an object tree by adding one difference to all its canvases and renderers, which
 * preserves their relative order.
 */
#include "ui/widgets/render/RenderingOrderHelper.h"

#include "engine/ui/Canvas.h"
#include "engine/render/Renderer.h"

namespace tavor {

void RenderingOrderHelper::SetSortingOrder(engine::GameObject* object, int order) {
    if (!object) return;
    engine::Canvas* canvas = object->GetComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->overrideSorting = true;
    // With the own canvas at 5 and a target of 20 the shift is 15, so a child at 7 ends at 22.
    // Calling again with 20 shifts by 0.
    AdjustSortingOrder(object, order - canvas->sortingOrder);
}

void RenderingOrderHelper::AdjustSortingOrder(engine::GameObject* object, int baseOrder) {
    if (!object) return;
    for (engine::Canvas* canvas : object->GetComponentsInChildren<engine::Canvas>(true)) {
        canvas->overrideSorting = true;
        canvas->sortingOrder += baseOrder;
    }
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->sortingOrder += baseOrder;
    }
}

}  // namespace tavor
