#pragma once
// A list whose rows are buttons: a short drag still clicks the row it began
// on, and a longer one hands that row to a listener once per gesture (for
// drag and drop). Distances are measured in world units through the
// canvas's camera.
//
// The row is the object the gesture pressed (`pointerPress`).
//
// Threading: main thread only; runs inside the event system's delivery.
#include <functional>
#include <optional>

#include "engine/ui/Canvas.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/events/PointerEventData.h"

namespace tavor {

class EnhancedButtonListScroller : public engine::Component {
public:
    void RecvDragEvent(std::function<void(engine::GameObject*)> callback) { OnAcceptDragEvent = std::move(callback); }

    std::function<void(engine::GameObject*)> OnAcceptDragEvent;
    engine::Ref<engine::Canvas> canvas;
    float clickLength = 0.0f;
    float dragEventLength = 0.0f;
    bool isDrag = false;

protected:
    void Start() override;

private:
    // World distance between the gesture's press and `e`'s position; none
    // without a canvas camera.
    std::optional<float> Distance(const engine::PointerEventData& press, const engine::PointerEventData& e) const;

    std::optional<engine::PointerEventData> _dragStart;
};

}  // namespace tavor
