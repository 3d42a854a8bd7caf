#pragma once
// The camera of a 3D world: turns horizontal drags into camera movement.
// LINEAR slides the camera sideways within the horizontal extent of the
// loaded chapters; CIRCULAR turns it about the loaded chapter's position
// within the chapter's angle range. A released drag glides on with decaying
// speed (on the fixed step). Pushing past an end is reported through
// `OnDragLeftEnd` / `OnDragRightEnd`.
//
// Headless, the camera is its transform: a position in world units and a
// turn, the z angle of its local rotation, in degrees.
//
// Threading: main thread only. Pointer events arrive from the event system
// between frames; handlers of the events below run inside the call that
// raises them (a drag, `Move`, `MoveTo`'s tween end, `BlockInput`).
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/events/PointerHandlers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Observable.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

class WorldBase;
class WorldChapter;

enum class CameraMovementType : int { LINEAR = 0, CIRCULAR = 1 };

class WorldCameraHandler : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    static constexpr float MOVEMENT_CORRECTION_VALUE = 0.01f;
    static constexpr float MOVEMENT_STOP_THRESHOLD = 1e-7f;
    static constexpr float SOFT_DRAG_VALUE_MODIFIER = 5.0f;
    static constexpr float DRAG_OVER_THRESHOLD = 2.5f;
    static constexpr float ROTATION_SPEED_MODIFIER = 5.0f;

    // Events.
    engine::Signal OnDragBegin;
    engine::Subject<engine::Vector2> OnDragging;
    engine::Signal OnDragEnd;
    engine::Subject<float> OnMoving;
    engine::Signal OnDragLeftEnd;
    engine::Signal OnDragRightEnd;

    // Set with the scene (optional; made on creation when missing).
    engine::Ref<engine::BoxCollider2D> _eventReceiver;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
    // The world, found in the scene on creation when not set.
    engine::Ref<WorldBase> _world;

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    // Screen pixels; positive moves the camera right (CIRCULAR: a negative
    // turn).
    void Move(float amount);
    // A tweened move calls `onFinished` once when it ends; an immediate one
    // never does.
    void MoveTo(const engine::GameObject& target, bool immediately, std::function<void()> onFinished = {});
    void MoveTo(engine::Vector3 target, bool immediately, std::function<void()> onFinished = {});

    void AddChapter(const WorldChapter& chapter);
    void RemoveBounds(const engine::Bounds& chapterBounds);
    const std::optional<engine::Bounds>& GetWorldBounds() const { return _worldBounds; }

    void BlockInput();
    void AllowInput();
    void StopDragging();
    void StopSoftDrag();

    // Unsigned degrees from the direction (0, 1) - pivot to target - pivot,
    // counter-clockwise positive.
    static float GetTargetAngle(engine::Vector2 target, engine::Vector2 pivot);

    CameraMovementType MovementType() const;
    // The camera's turn (z angle of its local rotation).
    float CurrentTurn() const;

    // State, read by tests and the world.
    bool _dragStarted = false;
    float _softDragValue = 0.0f;
    float _dragOverAmount = 0.0f;
    engine::Vector2 _dragPos;
    engine::Vector2 _pivot;
    float _radiusBegin = 0.0f;
    float _radiusEnd = 0.0f;
    bool _isRadiusLimited = false;
    engine::Vector2 _viewportExtent;
    // Used when no world is set.
    CameraMovementType _movementType = CameraMovementType::LINEAR;

protected:
    // Creation (the world, the camera, the view's extent, the event receiver
    // and the raycaster) runs on the first frame or at the first use before
    // it, so that a builder may set the fields after adding the component.
    void Start() override;
    void FixedUpdate() override;

private:
    // The creation steps, once: on awake, or at the first use before it.
    void EnsureCreated();
    void Turn(float degrees);

    bool _created = false;

    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Transform> _cameraTransform;
    std::optional<engine::Bounds> _worldBounds;
    engine::Subscription _tweenFinished;
    std::vector<std::function<void()>> _pendingMoveFinished;
};

}  // namespace tavor
