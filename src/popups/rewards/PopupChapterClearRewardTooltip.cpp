/*
 * Moves a text to the requested position and, when asked, starts a task that closes the popup
 * after a delay.
 */
#include "popups/rewards/PopupChapterClearRewardTooltip.h"

#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupChapterClearRewardTooltip::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    contents = Remap(map, contents);
    messageText = Remap(map, messageText);
}

void PopupChapterClearRewardTooltip::OnShow(const PopupParam& param) {
    // Stopped before the arguments are read, so a timer left from an earlier show can't close this
    // one early, even if no new timer is started.
    StopTask(_autoClose);
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    engine::Transform& moved = contents ? *contents : transform();
    moved.SetPosition(args->Position);
    if (messageText)
        messageText->text =
            reward_looks::RichText(MsFileTypeName(args->MessageType), args->MessageKey, messageText->fontSize);
    if (args->AutoCloseTime > 0.0f) _autoClose = StartTask(CoAutoClose(args->AutoCloseTime));
}

engine::Task PopupChapterClearRewardTooltip::CoAutoClose(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Close(std::any{});
}

}  // namespace tavor
