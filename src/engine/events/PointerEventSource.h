#pragma once
// A component that receives every pointer event of its object (EventSystem.h)
// and passes each on as a stream, so that code can subscribe to an object's
// pointer events instead of implementing the handlers.
//
// Threading: main thread; subscribers run inside the handler call. Each
// stream carries a copy of the event's data, so an event kept by a
// subscriber (a drag's begin, for example) keeps its values.
#include "engine/Component.h"
#include "engine/tasks/Observable.h"
#include "engine/events/PointerHandlers.h"

namespace tavor::engine {

class PointerEventSource : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler {
public:
    PointerEventSource() = default;
    // A copy starts with no subscribers.
    PointerEventSource(const PointerEventSource& other) : Component(other) {}

    Subject<PointerEventData> pointerDown;
    Subject<PointerEventData> pointerUp;
    Subject<PointerEventData> pointerClick;
    Subject<PointerEventData> beginDrag;
    Subject<PointerEventData> drag;
    Subject<PointerEventData> endDrag;
    Subject<PointerEventData> drop;

    void OnPointerDown(const PointerEventData& e) override { pointerDown.OnNext(e); }
    void OnPointerUp(const PointerEventData& e) override { pointerUp.OnNext(e); }
    void OnPointerClick(const PointerEventData& e) override { pointerClick.OnNext(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag.OnNext(e); }
    void OnDrag(const PointerEventData& e) override { drag.OnNext(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag.OnNext(e); }
    void OnDrop(const PointerEventData& e) override { drop.OnNext(e); }
};

}  // namespace tavor::engine
