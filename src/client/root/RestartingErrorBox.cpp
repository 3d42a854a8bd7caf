/*
 * Shows a numbered error in a dimmed popup and, once that popup is closed, asks the system manager
 * to restart the game.
 */
#include "client/root/RestartingErrorBox.h"

#include <utility>

#include "app/Error.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/SystemManager.h"

namespace tavor {

void OpenRestartingErrorBox(std::int32_t errorCode, POPUP_DEPTH depth) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    PopupMsgBox::Args args;
    args.Error = Error(static_cast<int>(errorCode));
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [](PopupHandle& handle) {
            // Tested by exclusion: any result other than FORCE leads to the restart, including one
            // added later.
            if (handle.ResultId() == POPUP_RESULT_ID::FORCE) return;
            if (SystemManager* system = SystemManager::Inst()) system->RestartGame();
        },
        true, depth);
}

}  // namespace tavor
