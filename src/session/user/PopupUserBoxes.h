#pragma once
// The user-level boxes on the popup stack: message boxes as `PopupMsgBox`
// (style OK, dimmed), error boxes as `PopupMsgErrorBox`, and the restart of
// the game through the interface's restart (every popup closed, then back to
// the login scene).
//
// Threading: main thread only. The stack is made on first use when absent.
#include "session/user/UserBoxes.h"

namespace tavor {

class PopupUserBoxes final : public UserBoxes {
public:
    void ShowMessageBox(const UserMessageBox& box, std::function<void(bool closedWithOk)> onClosed) override;
    void ShowErrorBox(com::ostrum::brisa::kvend::common::model::protocol::ErrorCode code, int depth,
                      std::function<void()> onClosed) override;
    void RestartGame() override;
};

}  // namespace tavor
