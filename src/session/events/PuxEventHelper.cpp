/*
 * Moves the action into the box's callback, which runs after this call returned; OK without an
 * action does nothing.
 */
#include "session/events/PuxEventHelper.h"

#include <utility>

namespace tavor {

void PuxEventHelper::HandleNetworkError(SessionUi& boxes, ErrorCode code, std::function<void()> action) {
    boxes.ShowErrorBox(Error(code), kPopupDepthDefault, [action = std::move(action)](SessionBoxResult result) {
        if (result == SessionBoxResult::OK && action) action();
    });
}

}  // namespace tavor
