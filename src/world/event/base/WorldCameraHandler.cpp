/*
 * Turns drags, glides and scripted moves into changes of the camera's transform. A drag step goes
 * through OnDrag to Move, which limits it, shifts or turns the camera and then raises the events.
 * OnDrag also keeps a speed that FixedUpdate feeds back into Move after the release, until it
 * fades out. MoveTo jumps or hands the way to a tween component. AddChapter and RemoveBounds set
 * the limits that Move obeys.
 */
#include "world/event/base/WorldCameraHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/animation/TweenComponents.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldChapter.h"

namespace tavor {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// fmod keeps the sign of its argument, so a negative rest is lifted by one full turn: -30 gives
// 330.
float NormalizedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

}  // namespace

CameraMovementType WorldCameraHandler::MovementType() const {
    const WorldBase* world = _world.Get();
    return world ? world->CameraMovementType : _movementType;
}

float WorldCameraHandler::CurrentTurn() const { return transform().localEulerAngles.z; }

void WorldCameraHandler::Start() { EnsureCreated(); }

void WorldCameraHandler::EnsureCreated() {
    if (_created) return;
    _created = true;
    auto& engine = engine::Engine::Instance();
    if (!_world) _world = engine.FindObjectOfType<WorldBase>();
    _cam = GetComponent<engine::Camera>();
    _cameraTransform = &transform();
    _worldBounds.reset();
    const engine::Camera* cam = _cam.Get();
    const float size = cam ? cam->orthographicSize : 0.0f;
    const auto& screen = engine.screen();
    const float aspect =
        screen.height() > 0 ? static_cast<float>(screen.width()) / static_cast<float>(screen.height()) : 1.0f;
    _viewportExtent = {aspect * size, size};

    if (!_eventReceiver) {
        engine::GameObject* receiver = engine.CreateObject("EventReceiver", &transform());
        receiver->SetLayer(gameObject().layer());
        _eventReceiver = receiver->AddComponent<engine::BoxCollider2D>();
    }
    engine::Transform& receiverTransform = _eventReceiver->transform();
    receiverTransform.localPosition = {};
    // Far behind everything: a drag that starts on nothing else starts here.
    const float depth = transform().position().z + (cam ? cam->farClipPlane : 0.0f);
    receiverTransform.localPosition.z += depth;
    receiverTransform.localScale = {2.0f * _viewportExtent.x, 2.0f * _viewportExtent.y, 1.0f};

    if (!_raycaster) {
        _raycaster = GetComponent<engine::Physics2DRaycaster>();
        if (!_raycaster) _raycaster = gameObject().AddComponent<engine::Physics2DRaycaster>();
        _raycaster->eventMask = static_cast<int>(1u << static_cast<unsigned>(gameObject().layer()));
    }
}

void WorldCameraHandler::OnBeginDrag(const engine::PointerEventData& eventData) {
    _dragStarted = true;
    _dragPos = eventData.position;
    _dragOverAmount = 0.0f;
    OnDragBegin.OnNext();
}

void WorldCameraHandler::OnDrag(const engine::PointerEventData& eventData) {
    if (!_dragStarted) return;
    const float d = _dragPos.x - eventData.position.x;
    _dragPos = eventData.position;
    Move(d);
    float v = _softDragValue;
    const auto t = static_cast<float>(engine::Engine::Instance().time().deltaTime());
    const float speed = t > 0.0f ? d / t : 0.0f;
    // Keeps the fastest speed in the current direction, in pixels per second. A reversal first
    // gives 0, and the next step takes up the new speed: from 300, steps at 500, -200 and -200
    // give 500, 0 and -200, decay aside.
    if (d > 0.0f) {
        v = v < 0.0f ? 0.0f : std::max(v, speed);
    } else {
        v = v > 0.0f ? 0.0f : std::min(v, speed);
    }
    _softDragValue = v;
    OnDragging.OnNext(_dragPos);
}

void WorldCameraHandler::OnEndDrag(const engine::PointerEventData&) { StopDragging(); }

// Leaves _softDragValue alone, so the camera glides on; StopSoftDrag is the call that ends the
// glide.
void WorldCameraHandler::StopDragging() {
    _dragStarted = false;
    OnDragEnd.OnNext();
}

void WorldCameraHandler::StopSoftDrag() { _softDragValue = 0.0f; }

void WorldCameraHandler::FixedUpdate() {
    if (_softDragValue == 0.0f) return;
    const auto t = static_cast<float>(engine::Engine::Instance().time().fixedDeltaTime());
    if (!_dragStarted) Move(_softDragValue * t);
    // Read after Move, which may have cleared the speed; an earlier copy would bring it back. At a
    // step of 0.02 s, a speed of 1000 moves 20 pixels and drops to 900.
    const float v = _softDragValue;
    _softDragValue = v - SOFT_DRAG_VALUE_MODIFIER * v * t;
}

void WorldCameraHandler::Move(float amount) {
    EnsureCreated();
    float m = amount * MOVEMENT_CORRECTION_VALUE;
    // The decay alone would take long to reach zero, so a tiny step ends the glide here, without
    // an event. A drag step with no horizontal movement lands here too.
    if (std::fabs(m) < MOVEMENT_STOP_THRESHOLD) {
        _softDragValue = 0.0f;
        return;
    }
    bool leftEnd = false;
    bool rightEnd = false;
    float moved = m;
    switch (MovementType()) {
        case CameraMovementType::LINEAR: {
            if (!_worldBounds || _worldBounds->extents().x <= 0.0f) break;
            engine::Transform& tr = transform();
            const float p = tr.position().x;
            const float e = _viewportExtent.x;
            const float right = _worldBounds->max().x;
            const float left = _worldBounds->min().x;
            if (m > 0.0f) {
                // The edge of the view stops at the bounds, not the camera's centre. With right
                // 10, p 5.5, e 4 and m 1 the edge would reach 10.5, so m shrinks to 0.5, while the
                // whole 1 counts towards the overshoot. A new drag starts that sum at zero.
                if (p + e + m > right) {
                    _dragOverAmount += m;
                    _softDragValue = 0.0f;
                    rightEnd = _dragOverAmount > DRAG_OVER_THRESHOLD;
                    m = right - (p + e);
                }
            } else if (p - e + m < left) {
                _dragOverAmount += m;
                _softDragValue = 0.0f;
                leftEnd = _dragOverAmount < -DRAG_OVER_THRESHOLD;
                m = left - (p - e);
            }
            engine::Vector3 position = tr.position();
            position.x += m;
            tr.SetPosition(position);
            moved = m;
            break;
        }
        case CameraMovementType::CIRCULAR: {
            float a = m * -ROTATION_SPEED_MODIFIER;
            if (_isRadiusLimited) {
                const float turn = MathExtensions::ToSignedAngle(CurrentTurn());
                // A negative m turns towards _radiusBegin, a positive one towards _radiusEnd; r is
                // the angle left. With a signed turn of 18 and a signed begin of 20, m of -1 asks
                // for 5 degrees and gets 2. Reaching the limit reports the end at once, with no
                // overshoot needed.
                if (m < 0.0f) {
                    const float r = MathExtensions::ToSignedAngle(_radiusBegin) - turn;
                    if (a >= r) {
                        a = r;
                        leftEnd = true;
                    }
                } else {
                    const float r = MathExtensions::ToSignedAngle(_radiusEnd) - turn;
                    if (a <= r) {
                        a = r;
                        rightEnd = true;
                    }
                }
            }
            Turn(a);
            moved = a;
            break;
        }
    }
    OnMoving.OnNext(moved);
    if (rightEnd) OnDragRightEnd.OnNext();
    if (leftEnd) OnDragLeftEnd.OnNext();
}

// Moves the camera on a circle about the pivot and adds the same angle to its own turn. About (0,
// 0), 90 degrees take a camera from (0, 5) to (-5, 0).
void WorldCameraHandler::Turn(float degrees) {
    engine::Transform& tr = transform();
    const float rad = degrees * kPi / 180.0f;
    const engine::Vector3 p = tr.position();
    const float dx = p.x - _pivot.x, dy = p.y - _pivot.y;
    const float c = std::cos(rad), s = std::sin(rad);
    tr.SetPosition({_pivot.x + dx * c - dy * s, _pivot.y + dx * s + dy * c, p.z});
    tr.localEulerAngles.z = NormalizedAngle(tr.localEulerAngles.z + degrees);
}

void WorldCameraHandler::MoveTo(const engine::GameObject& target, bool immediately, std::function<void()> onFinished) {
    MoveTo(target.transform().position(), immediately, std::move(onFinished));
}

void WorldCameraHandler::MoveTo(engine::Vector3 target, bool immediately, std::function<void()> onFinished) {
    EnsureCreated();
    // A glide still running would pull against the tween.
    _softDragValue = 0.0f;
    engine::Transform& tr = transform();
    // Every move waiting on the tween hears its end once.
    const auto listen = [this](engine::TweenComponent& tween, std::function<void()> then) {
        if (then) _pendingMoveFinished.push_back(std::move(then));
        _tweenFinished = tween.onFinished.Subscribe([this] {
            _tweenFinished.Dispose();
            // Emptied before the calls, so that a callback that starts another MoveTo adds to a
            // new list and not to the one being walked. A move begun during a tween leaves the
            // earlier callback in the list, to run with its own.
            auto pending = std::exchange(_pendingMoveFinished, {});
            for (auto& call : pending) call();
        });
    };
    switch (MovementType()) {
        case CameraMovementType::LINEAR: {
            const engine::Vector3 own = tr.position();
            const engine::Vector3 world{target.x, own.y, own.z};
            if (immediately) {
                tr.SetPosition(world);
                return;
            }
            auto* tween = GetComponent<engine::TweenPosition>();
            // Without the tween component nothing moves and the callback is dropped.
            if (!tween) return;
            listen(*tween, std::move(onFinished));
            // The tween runs in local space, so the world distance is divided by the parent's
            // scale: 6 units under a scale of 2 become 3. An axis of zero scale stays put.
            engine::Vector3 scale{1, 1, 1};
            if (const engine::Transform* parent = tr.parent()) scale = parent->lossyScale();
            const engine::Vector3 delta = world - own;
            tween->worldSpace = false;
            tween->from = tr.localPosition;
            tween->to = tr.localPosition + engine::Vector3{scale.x != 0 ? delta.x / scale.x : 0.0f,
                                                           scale.y != 0 ? delta.y / scale.y : 0.0f,
                                                           scale.z != 0 ? delta.z / scale.z : 0.0f};
            tween->ResetToBeginning();
            tween->PlayForward();
            return;
        }
        case CameraMovementType::CIRCULAR: {
            const float a = GetTargetAngle({target.x, target.y}, _pivot);
            if (immediately) {
                Turn(a - MathExtensions::ToUnsignedAngle(CurrentTurn()));
                return;
            }
            auto* tween = GetComponent<engine::TweenRotateAround>();
            if (!tween) return;
            listen(*tween, std::move(onFinished));
            tween->from = MathExtensions::ToUnsignedAngle(CurrentTurn());
            tween->to = a;
            tween->pivot = _pivot;
            tween->ResetToBeginning();
            tween->PlayForward();
            return;
        }
    }
}

void WorldCameraHandler::AddChapter(const WorldChapter& chapter) {
    // Has to come before the bounds are stored: creation clears _worldBounds, and a later Start
    // would otherwise wipe the chapter.
    EnsureCreated();
    switch (MovementType()) {
        case CameraMovementType::LINEAR: {
            const engine::Bounds b = chapter.GetBounds();
            if (!_worldBounds) {
                // The first chapter is taken as it is; growing a default box would pull in that
                // box's own centre.
                _worldBounds = b;
            } else {
                _worldBounds->Encapsulate(b);
            }
            return;
        }
        case CameraMovementType::CIRCULAR: {
            const engine::Vector3 p = chapter.transform().position();
            _pivot = {p.x, p.y};
            const engine::GameObject* begin = chapter.GetRadiusBegin();
            const engine::GameObject* end = chapter.GetRadiusEnd();
            if (begin && end) {
                const engine::Vector3 b = begin->transform().position();
                const engine::Vector3 e = end->transform().position();
                _radiusBegin = GetTargetAngle({b.x, b.y}, _pivot);
                _radiusEnd = GetTargetAngle({e.x, e.y}, _pivot);
                _isRadiusLimited = true;
            } else {
                _isRadiusLimited = false;
            }
            return;
        }
    }
}

// Cuts the chapter off the side it lies on, so it has to be an outermost one. From bounds of 0 to
// 30, a chapter of 0 to 10 leaves 10 to 30. Removing the sole chapter leaves no width, and Move
// then keeps a LINEAR camera still.
void WorldCameraHandler::RemoveBounds(const engine::Bounds& chapterBounds) {
    if (!_worldBounds) return;
    engine::Vector3 lo = _worldBounds->min();
    engine::Vector3 hi = _worldBounds->max();
    if (_worldBounds->center.x > chapterBounds.center.x) {
        lo.x = chapterBounds.max().x;
    } else {
        hi.x = chapterBounds.min().x;
    }
    _worldBounds->SetMinMax(lo, hi);
}

// Ends a drag in progress, whose later steps OnDrag then ignores, but not a glide. OnDragEnd is
// raised even when no drag was running.
void WorldCameraHandler::BlockInput() {
    EnsureCreated();
    if (engine::Physics2DRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(false);
    _dragStarted = false;
    OnDragEnd.OnNext();
}

void WorldCameraHandler::AllowInput() {
    EnsureCreated();
    if (engine::Physics2DRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(true);
}

// The signs of cross and dot together let atan2 cover the full circle. About (0, 0), a target at
// (-1, 0) gives 90 and one at (1, 0) gives -90, returned as 270.
float WorldCameraHandler::GetTargetAngle(engine::Vector2 target, engine::Vector2 pivot) {
    const engine::Vector2 from = engine::Vector2{0.0f, 1.0f} - pivot;
    const engine::Vector2 to = target - pivot;
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    const float degrees = std::atan2(cross, dot) * 180.0f / kPi;
    return MathExtensions::ToUnsignedAngle(degrees);
}

}  // namespace tavor
