/*
 * Carries the session's screen requests to the popup stack, the root object and the game restart.
 * It keeps no state of its own: the calls for blocker, indicator and boxes look up the stack or
 * the root when they run, and do nothing if it is absent. A box asked for without a stack is
 * dropped together with its handler, so that handler gets no answer. When a box closes, its popup
 * result is translated to the session's own enum before the handler sees it.
 */
#include "session/PopupSessionUi.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "ui/popup/GameRestart.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {
namespace {

SessionBoxResult ResultOf(const PopupHandle& handle) {
    // A handle without a result reads the same as one that explicitly holds NONE.
    switch (handle.ResultId().value_or(POPUP_RESULT_ID::NONE)) {
        case POPUP_RESULT_ID::OK:
            return SessionBoxResult::OK;
        case POPUP_RESULT_ID::FORCE:
            return SessionBoxResult::FORCE;
        case POPUP_RESULT_ID::NONE:
            return SessionBoxResult::NONE;
        // Every id not named above counts as a cancel, so a handler has just four outcomes to deal
        // with.
        default:
            return SessionBoxResult::CANCEL;
    }
}

PopupManager::CloseCallback CloseOf(SessionUi::CloseHandler onClose) {
    // An empty handler must stay an empty callback. Wrapped in the lambda it would look callable,
    // and calling the empty std::function inside would throw.
    if (!onClose) return {};
    return [onClose = std::move(onClose)](PopupHandle& handle) { onClose(ResultOf(handle)); };
}

}  // namespace

void PopupSessionUi::ShowBlocker() {
    if (PopupManager* stack = PopupManager::Inst()) stack->ShowBlocker();
}

void PopupSessionUi::HideBlocker() {
    if (PopupManager* stack = PopupManager::Inst()) stack->HideBlocker();
}

void PopupSessionUi::HideIndicator() {
    // The root can exist without being available, so both are checked before its indicator is
    // reached.
    if (Global* root = Global::GetInstance(); root && root->Available) root->Indicator().Hide();
}

void PopupSessionUi::ShowErrorBox(const Error& error, int depth, CloseHandler onClose) {
    PopupMsgBox::Args args;
    args.Error = error;
    args.Style = PopupMsgBox::Style::Ok;
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->Open<PopupMsgErrorBox>(args, CloseOf(std::move(onClose)), true, static_cast<POPUP_DEPTH>(depth));
    }
}

void PopupSessionUi::ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) {
    PopupMsgBox::Args args;
    args.TitleFile = box.titleFile;
    args.Title = box.titleLabel;
    args.MessageFile = box.messageFile;
    args.Message = box.messageLabel;
    args.Style = PopupMsgBox::Style::Ok;
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->Open<PopupMsgBox>(args, CloseOf(std::move(onClose)), true, static_cast<POPUP_DEPTH>(box.depth));
    }
}

void PopupSessionUi::RestartGame() { GameRestart::RestartGame(); }

}  // namespace tavor
