#pragma once
// Tells when the player pulled a list a little past its end: a drag during
// which the normalised scroll position reached 1.0005 runs the callback once
// when the drag ends. The list's owner hands the drag and scroll events on.
//
// Threading: main thread only.
#include <functional>

#include "engine/Component.h"

namespace tavor {

class FriendScrollerRefreshEvent : public engine::Component {
public:
    static constexpr float kPastTheEnd = 1.0005f;

    std::function<void()> OnEndDragCallback;

    void ScrollerScrolled(float normalizedPosition) {
        if (bIsDragging && normalizedPosition >= kPastTheEnd) bIsNeedReloadScroller = true;
    }
    void OnBeginDrag() { bIsDragging = true; }
    void OnEndDrag() {
        bIsDragging = false;
        if (!bIsNeedReloadScroller) return;
        bIsNeedReloadScroller = false;
        if (OnEndDragCallback) OnEndDragCallback();
    }

    bool IsDragging() const { return bIsDragging; }

private:
    bool bIsNeedReloadScroller = false;
    bool bIsDragging = false;
};

}  // namespace tavor
