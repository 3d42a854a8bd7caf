#pragma once
// The service check run after a service notice outside a game and at the
// check points before spending, starting a stage or opening the versus
// lobby: a pending maintenance notice shows the maintenance box, else a
// pending forced-update notice shows the update box; either opens above the
// tutorials and restarts the game when it is closed.
//
// Threading: main thread only; the boxes and the stores must outlive it.
#include "app/GlobalServerNotification.h"
#include "session/SessionUi.h"

namespace tavor {

class ServiceCheck {
public:
    ServiceCheck(const GlobalServerNotification& notices, SessionUi& boxes) : _notices(notices), _boxes(boxes) {}

    // True when no maintenance or forced-update notice is pending; otherwise
    // shows its box (one at a time: a box still open is not opened again)
    // and returns false.
    bool CheckServiceAvailable();

private:
    bool _boxOpen = false;
    const GlobalServerNotification& _notices;
    SessionUi& _boxes;
};

}  // namespace tavor
