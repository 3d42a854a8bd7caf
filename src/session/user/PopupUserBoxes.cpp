/*
 * Turns the user-level box calls into popups on the shared stack, mapping the numeric depth to a
 * stack depth and the popup's result to the caller's callback.
 */
#include "session/user/PopupUserBoxes.h"

#include "ui/popup/GameRestart.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

POPUP_DEPTH DepthOf(int depth) {
    // A threshold, not an exact match: a value below the tutorial depth becomes DEFAULT, and that
    // depth or more goes over the tutorial.
    return depth >= kPopupDepthOverTheTutorial ? POPUP_DEPTH::OVER_THE_TUTORIAL : POPUP_DEPTH::DEFAULT;
}

}  // namespace

void PopupUserBoxes::ShowMessageBox(const UserMessageBox& box, std::function<void(bool closedWithOk)> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    // Without a stack no box opens and `onClosed` is not run, so a caller can't count on the
    // callback.
    if (stack == nullptr) return;
    PopupMsgBox::Args args;
    // An empty title label falls back to the default title of the common file.
    args.TitleFile = box.titleFile;
    args.Title = box.titleLabel;
    args.MessageFile = box.messageFile;
    args.Message = box.messageLabel;
    args.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(
        std::move(args),
        [done = std::move(onClosed)](PopupHandle& handle) {
            // A close with another result than OK still calls back, with false.
            if (done) done(handle.ResultId() == POPUP_RESULT_ID::OK);
        },
        true, DepthOf(box.depth));
}

void PopupUserBoxes::ShowErrorBox(proto::ErrorCode code, int depth, std::function<void()> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [done = std::move(onClosed)](PopupHandle&) {
            // Runs however the box was closed; the result is not passed on.
            if (done) done();
        },
        true, DepthOf(depth));
}

void PopupUserBoxes::RestartGame() { GameRestart::RestartGame(); }

}  // namespace tavor
