#pragma once
// The session's screens on the popup stack: the stack's blocker (one share
// per ShowBlocker), the root's loading indicator, PopupMsgErrorBox and
// PopupMsgBox opened dimmed at the given depth, and the game restart that
// closes every popup first (FORCE for each open box), then goes back to the
// login scene.
//
// Threading: main thread only. A box's close handler runs when the stack
// closes it, with the box's result (FORCE when the stack closed it).
#include "session/SessionUi.h"

namespace tavor {

class PopupSessionUi final : public SessionUi {
public:
    void ShowBlocker() override;
    void HideBlocker() override;
    // Nothing while the root does not exist.
    void HideIndicator() override;
    void ShowErrorBox(const Error& error, int depth, CloseHandler onClose) override;
    void ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) override;
    void RestartGame() override;
};

}  // namespace tavor
