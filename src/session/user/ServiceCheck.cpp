/*
 * Decides whether the player may go on by looking up two pending notices, and otherwise shows one
 * box that ends in a restart.
 */
#include "session/user/ServiceCheck.h"

namespace tavor {

bool ServiceCheck::CheckServiceAvailable() {
    SessionMessageBox box;
    box.messageFile = MS_FILE_TYPE::Popup_Login;
    box.depth = kPopupDepthOverTheTutorial;
    // Maintenance is tested first, so it wins when both notices are pending.
    if (_notices.HasNotification(proto::NOTI_MAINTENANCE_BREAK)) {
        box.titleLabel = "Maintenance";
        box.titleFile = MS_FILE_TYPE::Popup_Login;
        box.messageLabel = "MSG_Maintenance";
    } else if (_notices.HasNotification(proto::NOTI_UPDATE_REQUIRED)) {
        // Sets no title, so the box keeps its default title fields.
        box.messageLabel = "MSG_ForceUpdate";
    } else {
        return true;
    }
    if (_boxOpen) return false;
    _boxOpen = true;
    // However the box is closed, the game restarts.
    _boxes.ShowMessageBox(box, [this](SessionBoxResult) {
        _boxOpen = false;
        _boxes.RestartGame();
    });
    return false;
}

}  // namespace tavor
