/*
 * Hands the begin, each step and the end of a drag to the components on the camera handler's
 * object that take the same kind of event. The three forwards share the static reference that
 * Target keeps; when no handler is found, the event is dropped and the next one searches the scene
 * again.
 */
#include "world/event/base/WorldCameraEventPropagation.h"

#include "engine/Engine.h"
#include "world/event/base/WorldCameraHandler.h"

namespace tavor {

engine::Ref<engine::GameObject> WorldCameraEventPropagation::WorldCameraHandlerObject;

engine::GameObject* WorldCameraEventPropagation::Target() {
    if (!WorldCameraHandlerObject) {
        WorldCameraHandler* handler = engine::Engine::Instance().FindObjectOfType<WorldCameraHandler>();
        WorldCameraHandlerObject = handler ? &handler->gameObject() : nullptr;
    }
    return WorldCameraHandlerObject.Get();
}

void WorldCameraEventPropagation::OnBeginDrag(const engine::PointerEventData& eventData) {
    if (engine::GameObject* target = Target()) {
        for (engine::IBeginDragHandler* handler : target->GetComponents<engine::IBeginDragHandler>()) {
            // Skips forwarders on the target object itself: one would look up the same target and
            // send the event round without end.
            if (!dynamic_cast<WorldCameraEventPropagation*>(handler)) handler->OnBeginDrag(eventData);
        }
    }
}

void WorldCameraEventPropagation::OnDrag(const engine::PointerEventData& eventData) {
    if (engine::GameObject* target = Target()) {
        for (engine::IDragHandler* handler : target->GetComponents<engine::IDragHandler>()) {
            if (!dynamic_cast<WorldCameraEventPropagation*>(handler)) handler->OnDrag(eventData);
        }
    }
}

void WorldCameraEventPropagation::OnEndDrag(const engine::PointerEventData& eventData) {
    if (engine::GameObject* target = Target()) {
        for (engine::IEndDragHandler* handler : target->GetComponents<engine::IEndDragHandler>()) {
            if (!dynamic_cast<WorldCameraEventPropagation*>(handler)) handler->OnEndDrag(eventData);
        }
    }
}

}  // namespace tavor
