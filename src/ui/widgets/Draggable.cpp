/*
 * Moves the object with the pointer and, when the drag ends, calls OnDrop on a target before
 * putting the object back at its stored position. Start picks the UI camera used for both screen
 * conversions. Without a camera the object does not follow the pointer and no drop is offered, but
 * the return still happens.
 */
#include "ui/widgets/Draggable.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/events/PointerEventData.h"
#include "engine/physics/Physics2D.h"
#include "ui/screen/CameraManager.h"

namespace tavor {

void Draggable::Start() {
    for (CameraObject* marker : engine::FindObjectsOfType<CameraObject>()) {
        if (marker->cameraType != CameraObject::CAMERA_TYPE::UI) continue;
        _camera = marker->GetComponent<engine::Camera>();
        break;
    }
    _originPos = transform().position();
}

void Draggable::OnEnable() { _originPos = transform().position(); }

// Disabling in mid-drag restores the position, so the next OnEnable does not store the dragged
// place as the origin.
void Draggable::OnDisable() { transform().SetPosition(_originPos); }

void Draggable::OnDrag(const engine::PointerEventData& eventData) {
    if (!_camera) return;
    const engine::Vector3 world = _camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
    transform().SetPosition({world.x, world.y, 0});
}

void Draggable::OnEndDrag(const engine::PointerEventData& eventData) {
    if (_camera) {
        const engine::Ray ray = _camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0});
        for (const engine::RaycastHit2D& hit : engine::Physics2D::GetRayIntersectionAll(ray)) {
            if (!hit.collider) continue;
            bool delivered = false;
            for (engine::IDropHandler* handler : hit.collider->gameObject().GetComponents<engine::IDropHandler>()) {
                handler->OnDrop(eventData);
                delivered = true;
            }
            // Hits without a drop handler are passed over. If the first hit has none, the second
            // two and the third one, both handlers of the second are called and the third is not
            // reached.
            if (delivered) break;
        }
    }
    transform().SetPosition(_originPos);
}

}  // namespace tavor
