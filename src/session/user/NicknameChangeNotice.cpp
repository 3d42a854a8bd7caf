/*
 * Shows the stored reason in one box at a time; the reason itself marks the notice as pending, so
 * only an OK, which empties it, stops later calls from showing it.
 */
#include "session/user/NicknameChangeNotice.h"

namespace tavor {

bool NicknameChangeNotice::ShowIfPending() {
    const std::string reason = _myInfo.nicknameChangedReason.Value();
    if (reason.empty() || _open) return false;
    SessionMessageBox box;
    box.messageLabel = reason;
    box.messageFile = MS_FILE_TYPE::Base_Error;
    box.depth = kPopupDepthDefault;
    // Set before the box opens, so a close reported at once still ends with the flag cleared.
    _open = true;
    _boxes.ShowMessageBox(box, [this](SessionBoxResult closed) {
        _open = false;
        if (closed == SessionBoxResult::OK) _myInfo.nicknameChangedReason.SetValue("");
    });
    return true;
}

}  // namespace tavor
