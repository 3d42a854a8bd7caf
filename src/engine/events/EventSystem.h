#pragma once
// Turns the injected pointer events (Input.h) into handler calls
// (PointerHandlers.h) on what lies under the pointer.
//
// Threading: main thread only. The engine hands each pointer event of the
// frame to `Process` in its input step, before the input router and the
// input listeners (Engine.h). Handlers run inside `Process`; events they
// inject wait for the next frame.
//
// What is under a screen point (`RaycastAll`), from two sources:
// - interface: every active, enabled Image with `raycastTarget` whose
//   rectangle (render/RectLayout.h) holds the point, under enabled canvases
//   only and not below a canvas group that lets raycasts through; screen-
//   space canvases test the point in pixels (inside the canvas's pixel
//   rectangle), world-space ones where their camera's ray crosses their
//   plane (no camera, no hits);
// - colliders: through every active, enabled camera whose object carries an
//   enabled Physics2DRaycaster, for points inside the camera's pixel
//   rectangle: Physics2D::GetRayIntersectionAll along the camera's ray, with
//   the camera's culling mask and the raycaster's event mask. A Renderer on a
//   collider's object gives the hit its sorting layer and order.
// Topmost first: overlay canvases above every camera, then higher camera
// depth; then higher sorting layer value, higher sorting order; then nearer
// to the camera; then, between interface hits, the later drawn (scene order);
// then interface hits before colliders; ties keep scene order.
//
// A gesture (per pointer id), on the topmost hit's object:
// - Down: OnPointerDown on the nearest object at or above the hit that has
//   a down handler; that object, or else the nearest with a click handler,
//   becomes the press target. The nearest object with any drag handler
//   (begin, drag or end) becomes the drag target. A Down while the pointer
//   is still pressed first ends the earlier gesture as an Up there.
// - Drag: once the pointer is `pixelDragThreshold` pixels or more from the
//   press position, OnBeginDrag on the drag target (and, when the press
//   target is another object, OnPointerUp on it, which then gets no click);
//   from then on OnDrag, the first one right after OnBeginDrag.
// - Up: OnPointerUp on the press target; OnPointerClick on it when it is
//   also the nearest click handler at or above what is under the pointer
//   now; after a drag, OnDrop on the nearest drop handler there and then
//   OnEndDrag on the drag target.
// - Click (injected): a tap, Down then Up at that point, when the pointer is
//   not pressed; ignored while it is.
// Drag or Up of a pointer that is not pressed is ignored.
// A call reaches each live component of the target object that implements
// the handler and is active, enabled and not marked for destruction; an
// object destroyed or deactivated meanwhile gets nothing more of the
// gesture. A handler's exception is logged; the gesture goes on.
#include <map>
#include <vector>

#include "engine/Input.h"
#include "engine/animation/Math.h"
#include "engine/events/PointerEventData.h"

namespace tavor::engine {

class EventSystem {
public:
    static constexpr int kDefaultDragThreshold = 10;

    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    int pixelDragThreshold() const { return _dragThreshold; }
    // Negative values count as 0.
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels > 0 ? pixels : 0; }

    // Everything under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // Loop side: one pointer event.
    void Process(const PointerEvent& event);

    bool IsPointerPressed(int pointerId) const { return _pressed.count(pointerId) != 0; }
    // The gesture of a pressed pointer; nullptr when not pressed.
    const PointerEventData* Gesture(int pointerId) const;

private:
    void Press(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Release(int pointerId, Vector2 position);
    RaycastResult TopHit(Vector2 position) const;

    int _dragThreshold = kDefaultDragThreshold;
    std::map<int, PointerEventData> _pressed;
};

}  // namespace tavor::engine
