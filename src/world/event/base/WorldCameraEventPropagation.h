#pragma once
// Put on world objects that catch pointer events themselves (stage nodes):
// forwards the drags that start on them to the world camera's handler, so
// that a drag over a node still moves the camera.
//
// Threading: main thread only; the forwarded handlers run inside the call.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/events/PointerHandlers.h"

namespace tavor {

class WorldCameraEventPropagation : public engine::Component,
                                    public engine::IBeginDragHandler,
                                    public engine::IDragHandler,
                                    public engine::IEndDragHandler {
public:
    // The object carrying the camera handler: found once per process, found
    // again when it is gone.
    static engine::Ref<engine::GameObject> WorldCameraHandlerObject;

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

private:
    static engine::GameObject* Target();
};

}  // namespace tavor
