#pragma once
// The error routine of the event screens: a failed event request shows the
// error box for its code, dimmed, at the default depth; closing it with OK
// runs the screen's action (a retry), any other close does nothing.
//
// Main thread only; the box calls back later, when it closes.
#include <functional>

#include "app/Error.h"
#include "session/SessionUi.h"

namespace tavor {

class PuxEventHelper {
public:
    static void HandleNetworkError(SessionUi& boxes, ErrorCode code, std::function<void()> action = {});
};

}  // namespace tavor
