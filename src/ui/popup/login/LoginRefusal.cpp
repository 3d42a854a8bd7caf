/*
 * Turns a refused login into one popup whose closing restarts the game. The error code picks the
 * popup, and the same close callback is handed to each of the three openings. Without a popup
 * stack nothing opens and nothing restarts.
 */
#include "ui/popup/login/LoginRefusal.h"

#include "ui/popup/GameRestart.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

void LoginRefusal::OnLoginResultError(ErrorCode code) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    auto restart = [](PopupHandle& handle) {
        // An empty result also differs from FORCE, so a box closed without a value restarts the
        // game too.
        if (handle.ResultId() != POPUP_RESULT_ID::FORCE) GameRestart::RestartGame();
    };
    switch (code) {
        case ErrorCode::NOT_ALLOWED_USER:
            stack->Open(BannedPopupName, PopupUserBannedArgs{Error(code)}, restart, true, POPUP_DEPTH::DEFAULT);
            return;
        case ErrorCode::USER_ALREADY_DEACTIVATED: {
            PopupMsgBox::Args args;
            args.Error = Error(code);
            stack->Open(DeactivatedPopupName, std::move(args), restart, true, POPUP_DEPTH::DEFAULT);
            return;
        }
        default: {
            PopupMsgBox::Args args;
            args.Error = Error(code);
            stack->Open<PopupMsgErrorBox>(std::move(args), restart, true, POPUP_DEPTH::OVER_THE_TUTORIAL);
            return;
        }
    }
}

}  // namespace tavor
