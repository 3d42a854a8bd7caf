/*
 * Passes the asset layer's requests on to the root's loading indicator, the popup stack and the
 * game restart. Without a root the indicator counts as hidden and hiding it does nothing.
 */
#include "ui/popup/msgbox/PopupAssetBundleErrorUi.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "ui/popup/GameRestart.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

bool PopupAssetBundleErrorUi::IsIndicatorShown() const {
    const Global* root = Global::GetInstance();
    return root != nullptr && root->Indicator().IsShow();
}

void PopupAssetBundleErrorUi::HideIndicator() {
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

void PopupAssetBundleErrorUi::OpenErrorBox(RestartBoxRequest request, std::function<void()> onClosed) {
    PopupMsgBox::Args args;
    args.Error = std::move(request.error);
    // Only two depths are used: a request of 55 or more opens over the tutorial, 54 or less at
    // DEFAULT, which is 20.
    const auto depth = request.depth >= static_cast<int>(POPUP_DEPTH::OVER_THE_TUTORIAL) ? POPUP_DEPTH::OVER_THE_TUTORIAL
                                                                                        : POPUP_DEPTH::DEFAULT;
    PopupManager::Inst()->Open<PopupMsgErrorBox>(
        std::move(args),
        [onClosed = std::move(onClosed)](PopupHandle&) {
            if (onClosed) onClosed();
        },
        request.dimmed, depth);
}

void PopupAssetBundleErrorUi::RestartGame() { GameRestart::RestartGame(); }

}  // namespace tavor
