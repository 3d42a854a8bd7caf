/*
 * Passes the board's request for an error box on to the popup stack, translating the depth and the
 * close result between the two. Without a stack nothing opens and onClose is not called.
 */
#include "board/game/PopupBoardBoxes.h"

#include "app/Error.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

void PopupBoardBoxes::OpenErrorBox(proto::ErrorCode code, std::int32_t depth, bool dimmed,
                                   std::function<void(PopupResult)> onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    PopupMsgBox::Args args;
    args.Error = Error(code);
    // The bare name is the board's integer 55, the qualified one the stack's own enum: 54 gives
    // DEFAULT, 60 gives OVER_THE_TUTORIAL.
    const POPUP_DEPTH at = depth >= OVER_THE_TUTORIAL ? POPUP_DEPTH::OVER_THE_TUTORIAL : POPUP_DEPTH::DEFAULT;
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [done = std::move(onClose)](PopupHandle& handle) {
            if (done) done(handle.ResultId().value_or(PopupResult::NONE));
        },
        dimmed, at);
}

}  // namespace tavor
