/*
 * Tells a real drag on a list from a press that barely moved, by the distance between press and
 * pointer. Start subscribes to the begin, drag and end events of one pointer source, which share
 * isDrag and _dragStart. A long enough drag is announced through OnAcceptDragEvent, while a short
 * one is turned into a click on the pressed object at its end.
 */
#include "ui/widgets/EnhancedButtonListScroller.h"

#include "engine/GameObject.h"
#include "engine/events/PointerEventSource.h"
#include "engine/events/PointerHandlers.h"
#include "engine/render/Camera.h"

namespace tavor {

std::optional<float> EnhancedButtonListScroller::Distance(const engine::PointerEventData& press,
                                                          const engine::PointerEventData& e) const {
    // Without a canvas camera there is no distance, and both callers then neither announce a drag
    // nor send a click.
    if (!canvas || !canvas->worldCamera) return std::nullopt;
    const engine::Camera& camera = *canvas->worldCamera;
    const engine::Vector3 a = camera.ScreenToWorldPoint({press.pressPosition.x, press.pressPosition.y, 0});
    const engine::Vector3 b = camera.ScreenToWorldPoint({e.position.x, e.position.y, 0});
    return (engine::Vector2{a.x, a.y} - engine::Vector2{b.x, b.y}).magnitude();
}

void EnhancedButtonListScroller::Start() {
    auto* source = gameObject().GetComponent<engine::PointerEventSource>();
    if (!source) source = gameObject().AddComponent<engine::PointerEventSource>();
    source->beginDrag.Subscribe([this](const engine::PointerEventData& e) {
        isDrag = false;
        _dragStart = e;
    }).AddTo(lifetime());
    source->drag.Subscribe([this](const engine::PointerEventData& e) {
        if (isDrag || !_dragStart) return;
        const auto d = Distance(*_dragStart, e);
        // With a dragEventLength of 2, distances of 1, 2 and 3 announce the drag once, at 2;
        // isDrag then blocks further calls until the next drag.
        if (!d || *d < dragEventLength) return;
        isDrag = true;
        if (OnAcceptDragEvent) OnAcceptDragEvent(e.pointerPress.Get());
    }).AddTo(lifetime());
    source->endDrag.Subscribe([this](const engine::PointerEventData& e) {
        // The event is passed twice because it holds both the press and the release position. This
        // is the straight distance between them, not the length of the path.
        const auto d = Distance(e, e);
        if (d && *d < clickLength) {
            if (engine::GameObject* row = e.pointerPress.Get()) {
                for (auto* handler : row->GetComponents<engine::IPointerClickHandler>()) handler->OnPointerClick(e);
            }
        }
        isDrag = false;
        _dragStart.reset();
    }).AddTo(lifetime());
}

}  // namespace tavor
