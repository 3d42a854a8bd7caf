#pragma once
// What a pointer handler is told: the pointer, where it is and was pressed,
// and what the event system hit.
//
// Plain values; main thread only (the handles are engine handles).
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

namespace tavor::engine {

// One thing under a screen point (EventSystem.h gives the order of hits).
struct RaycastResult {
    Ref<GameObject> gameObject;
    // The camera the hit was seen through; none for an overlay canvas.
    Ref<Camera> camera;
    // Where the hit lies in the world (for an overlay canvas: the screen
    // point, z 0).
    Vector3 worldPosition;
    // Along the view from the camera (0 for an overlay canvas).
    float distance = 0.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Interface hits: the element's drawing index (later draws on top).
    int depth = 0;
    bool isInterface = false;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, origin at the lower left corner.
    Vector2 position;
    // Since the pointer's previous event.
    Vector2 delta;
    Vector2 pressPosition;
    // Unscaled engine time of the press.
    double clickTime = 0.0;
    // A drag has begun (set from the begin-drag event on).
    bool dragging = false;
    // Still a click if released over the press target.
    bool eligibleForClick = false;

    // The objects that took the press and the drag, and the one under the
    // pointer now.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    RaycastResult pointerPressRaycast;
    RaycastResult pointerCurrentRaycast;

    Camera* pressEventCamera() const { return pointerPressRaycast.camera.Get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
};

}  // namespace tavor::engine
