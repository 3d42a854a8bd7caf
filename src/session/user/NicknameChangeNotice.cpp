#include "session/user/NicknameChangeNotice.h"

namespace tavor {

bool NicknameChangeNotice::ShowIfPending() {
    const std::string reason = _myInfo.nicknameChangedReason.Value();
    if (reason.empty() || _open) return false;
    UserMessageBox box;
    box.messageLabel = reason;
    box.messageFile = MS_FILE_TYPE::Base_Error;
    box.depth = kPopupDepthDefault;
    _open = true;
    _boxes.ShowMessageBox(box, [this](bool closedWithOk) {
        _open = false;
        if (closedWithOk) _myInfo.nicknameChangedReason.SetValue("");
    });
    return true;
}

}  // namespace tavor
