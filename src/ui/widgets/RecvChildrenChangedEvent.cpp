/*
 * Compares child pointers in order with a stored copy, and updates that copy before calling back,
 * so one change is reported once.
 */
#include "ui/widgets/RecvChildrenChangedEvent.h"

#include <utility>

namespace tavor {

void RecvChildrenChangedEvent::AddAction(bool startEvent, std::function<void()> onAction) {
    action = std::move(onAction);
    _children = transform().children();
    if (startEvent && action) action();
}

void RecvChildrenChangedEvent::LateUpdate() {
    const auto& now = transform().children();
    if (now == _children) return;
    _children = now;
    if (action) action();
}

}  // namespace tavor
