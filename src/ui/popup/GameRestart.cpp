/*
 * Closes the popups, then runs the installed restart or logs an error.
 */
#include "ui/popup/GameRestart.h"

#include "foundation/logging/CLog.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

void GameRestart::RestartGame() {
    // Without a stack there is nothing to close, and the restart still goes ahead.
    if (PopupManager* stack = PopupManager::GetInstance()) stack->CloseAllPopups();
    if (const auto& restart = PopupHooks::restartGame.Get()) {
        restart();
        return;
    }
    CLog::ERR("game restart asked for, but no system manager has installed the restart");
}

}  // namespace tavor
