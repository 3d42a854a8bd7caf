/*
 * Turns each pointer event into a press, a move or a release and keeps one gesture record per
 * pressed pointer in `_pressed`. A press stores the record and picks the press and drag targets,
 * moves update it, and a release removes it and settles click and drop. Each phase takes the
 * topmost hit, searches upwards from it for an object with a suitable handler, and delivers
 * through `Execute`. Handlers may call back into `Process` and change `_pressed`, so after a
 * handler has run the code works on a copy or looks the record up again.
 */
#include "engine/events/EventSystem.h"

#include <exception>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/events/PointerHandlers.h"

namespace tavor::engine {

namespace {

// Neither it nor its object (nor an ancestor) is marked for destruction.
bool Deliverable(const Component& c) {
    if (!c.isActiveAndEnabled() || c.IsPendingDestroy()) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (t->gameObject().IsPendingDestroy()) return false;
    }
    return true;
}

// Collects handles instead of raw pointers, because one handler may destroy a component that is
// still waiting in the list; `Execute` resolves each handle just before its call.
template <class Handler>
std::vector<Ref<Component>> HandlersOn(GameObject& object) {
    std::vector<Ref<Component>> out;
    if (!object.activeInHierarchy()) return out;
    for (Component* c : object.components()) {
        // The handler interfaces are not related to `Component`, so this is a cross-cast that
        // succeeds only when the concrete class also implements `Handler`.
        if (dynamic_cast<Handler*>(c) && Deliverable(*c)) out.emplace_back(c);
    }
    return out;
}

// Components that cannot receive a call do not count, so the upward search passes an object whose
// only handlers are disabled.
template <class Handler>
bool HasHandler(GameObject& object) {
    return !HandlersOn<Handler>(object).empty();
}

// The nearest object at or above `from` with a live handler of that kind.
template <class... Handlers>
GameObject* FindHandlerObject(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        // One of the listed kinds is enough. For the drag target this means that a child with only
        // an end-drag handler is chosen over a parent that has all three.
        if ((HasHandler<Handlers>(o) || ...)) return &o;
    }
    return nullptr;
}

// Calls `call` on each handler of the target; a snapshot of the data goes
// to each so that handlers cannot disturb the gesture's record.
template <class Handler, class Call>
bool Execute(const Ref<GameObject>& target, const PointerEventData& data, Call call) {
    GameObject* object = target.Get();
    // An empty target is normal here, so callers pass what a search returned without testing it.
    if (!object) return false;
    bool any = false;
    for (const Ref<Component>& r : HandlersOn<Handler>(*object)) {
        Component* c = r.Get();
        // Checked again because an earlier handler in this loop may have destroyed or disabled
        // this component since the list was made.
        if (!c || !Deliverable(*c)) continue;
        any = true;
        const PointerEventData snapshot = data;
        // Catching per handler lets the remaining handlers run and lets the caller finish its own
        // steps of the gesture.
        try {
            call(*dynamic_cast<Handler*>(c), snapshot);
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        } catch (...) {
            Debug::LogException("unknown exception in a pointer handler");
        }
    }
    return any;
}

}  // namespace

// The pointer leads into the map's own record. It stays valid while other pointers come and go,
// but not past the release of this one.
const PointerEventData* EventSystem::Gesture(int pointerId) const {
    auto it = _pressed.find(pointerId);
    return it == _pressed.end() ? nullptr : &it->second;
}

RaycastResult EventSystem::TopHit(Vector2 position) const {
    std::vector<RaycastResult> hits = RaycastAll(position);
    // With nothing under the point the result has an empty `gameObject`, and the handler searches
    // that start from it find nothing.
    return hits.empty() ? RaycastResult() : hits.front();
}

void EventSystem::Process(const PointerEvent& event) {
    const Vector2 position{event.x, event.y};
    switch (event.phase) {
        case PointerPhase::Down:
            if (auto it = _pressed.find(event.pointerId); it != _pressed.end()) {
                // The old gesture ends at its last known position, not at the new one: pressed at
                // (10, 10), dragged to (50, 50) and pressed again at (200, 200), it is released at
                // (50, 50).
                Release(event.pointerId, it->second.position);
            }
            Press(event.pointerId, position);
            return;
        case PointerPhase::Drag:
            Move(event.pointerId, position);
            return;
        case PointerPhase::Up:
            if (_pressed.count(event.pointerId)) Release(event.pointerId, position);
            return;
        case PointerPhase::Click:
            if (_pressed.count(event.pointerId)) return;
            Press(event.pointerId, position);
            if (_pressed.count(event.pointerId)) Release(event.pointerId, position);
            return;
    }
}

void EventSystem::Press(int pointerId, Vector2 position) {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.clickTime = Engine::Instance().time().unscaledTime();
    data.eligibleForClick = true;
    data.pointerCurrentRaycast = TopHit(position);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pointerEnter = data.pointerCurrentRaycast.gameObject;
    // Stored before any handler runs, so `IsPointerPressed` and `Gesture` already answer for this
    // pointer inside `OnPointerDown`. The press and drag targets are still empty at that point.
    _pressed[pointerId] = data;

    GameObject* hit = data.pointerEnter.Get();
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(Ref<GameObject>(down), data,
                                 [](IPointerDownHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });

    // A down handler may have ended this gesture by hand (through Process).
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    // A down handler wins even when a click handler is nearer: for a hit on a button with only a
    // click handler, inside a panel with a down handler, the panel becomes the press target.
    GameObject* press = down ? down : FindHandlerObject<IPointerClickHandler>(hit);
    it->second.pointerPress = Ref<GameObject>(press);
    it->second.pointerDrag = Ref<GameObject>(FindHandlerObject<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit));
}

void EventSystem::Move(int pointerId, Vector2 position) {
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    PointerEventData& data = it->second;
    // Must come before the position is overwritten, since it needs the previous one.
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    data.pointerEnter = data.pointerCurrentRaycast.gameObject;
    // Without a drag target the move only updates the record. `dragging` stays false, so the press
    // can still end as a click however far the pointer went.
    if (!data.pointerDrag) return;

    bool begins = false;
    Ref<GameObject> releasedPress;
    if (!data.dragging) {
        const Vector2 moved = position - data.pressPosition;
        const float threshold = static_cast<float>(_dragThreshold);
        // Compares squares, so no root is needed. With a threshold of 10, a move of (6, 8) gives
        // 100 against 100 and begins the drag; with 0, the first Drag event begins it even without
        // movement.
        if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        begins = true;
        data.dragging = true;
        // When press and drag target are the same object it keeps its press and gets `OnPointerUp`
        // at the release. Otherwise the press is cleared here, so that `Release` does not send a
        // second one.
        if (data.pointerPress && !(data.pointerPress == data.pointerDrag)) {
            releasedPress = data.pointerPress;
            data.eligibleForClick = false;
            data.pointerPress.Reset();
        }
    }
    // From here on only the copy: a handler may end the gesture.
    const PointerEventData now = data;
    if (begins) {
        Execute<IBeginDragHandler>(now.pointerDrag, now,
                                   [](IBeginDragHandler& h, const PointerEventData& d) { h.OnBeginDrag(d); });
        // Uses the saved handle, because `pointerPress` in `now` is already empty; the handler
        // sees it empty too.
        Execute<IPointerUpHandler>(releasedPress, now,
                                   [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    }
    Execute<IDragHandler>(now.pointerDrag, now, [](IDragHandler& h, const PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::Release(int pointerId, Vector2 position) {
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    // The gesture ends here whatever the handlers do.
    PointerEventData data = std::move(it->second);
    // Erased before the handlers run, so `IsPointerPressed` is already false inside them and a new
    // press they start is not wiped out afterwards.
    _pressed.erase(it);
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    data.pointerEnter = data.pointerCurrentRaycast.gameObject;

    Execute<IPointerUpHandler>(data.pointerPress, data,
                               [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    // Searched after `OnPointerUp` has run, so a click handler disabled there no longer counts.
    GameObject* clickHere = FindHandlerObject<IPointerClickHandler>(data.pointerEnter.Get());
    if (data.eligibleForClick && data.pointerPress && data.pointerPress.Get() == clickHere) {
        Execute<IPointerClickHandler>(data.pointerPress, data,
                                      [](IPointerClickHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
    }
    // `dragging` is set only when there is a drag target, so the end-drag call below has had a
    // target since the drag began.
    if (data.dragging) {
        GameObject* drop = FindHandlerObject<IDropHandler>(data.pointerEnter.Get());
        Execute<IDropHandler>(Ref<GameObject>(drop), data,
                              [](IDropHandler& h, const PointerEventData& d) { h.OnDrop(d); });
        Execute<IEndDragHandler>(data.pointerDrag, data,
                                 [](IEndDragHandler& h, const PointerEventData& d) { h.OnEndDrag(d); });
    }
}

}  // namespace tavor::engine
