#pragma once
// The boxes of the game-server session, the login road and network recovery
// as popups a player answers: the session's boxes on the popup stack
// (PopupSessionUi), recovery's prompts as the system manager's boxes, and
// the system manager's restart, which pauses the login at tap to start in
// the login scene and elsewhere resets network recovery on its way back to
// it (a prompt the restart closed leaves recovery waiting for no answer).
//
// Each box is logged when it opens, so that a run can be followed from its
// log: "box: error <code>: <text>" for an error box, "box: <label>" for a
// message box, "box: network retry" for recovery's retry prompt and
// "box: error <code>" for its error box; "box: the game restarts" when the
// session restarts the game.
//
// Main thread only.
#include <functional>
#include <memory>

namespace tavor {

class NetworkRecovery;
class SessionUi;
struct NetworkRecoveryServices;
struct SystemServices;

std::unique_ptr<SessionUi> MakeSessionBoxes();
// `popupRetryNetworkError` and `popupGotoLoginErrorCode`.
void AddRecoveryPrompts(NetworkRecoveryServices& recovery);

}  // namespace tavor
