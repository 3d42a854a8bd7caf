#pragma once
// An interface object the player drags with a finger; on release it offers
// itself to the first drop target under the pointer (by the 2D physics
// query's hit order) and goes back to where it was.
//
// Threading: main thread only; the drag handlers run in the event system's
// delivery of the frame's pointer events.
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/events/PointerHandlers.h"
#include "engine/render/Camera.h"

namespace tavor {

class Draggable : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _originPos;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tavor
