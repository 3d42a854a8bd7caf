#include "stage/limits/PopupStackInterruptions.h"

#include "app/root/GlobalIndicator.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

PlayInterruptions PopupStackInterruptions(const GlobalIndicator* indicator) {
    PlayInterruptions out;
    out.isBlockerShown = [] {
        const PopupManager* popups = PopupManager::GetInstance();
        return popups && popups->IsBlocking();
    };
    out.isPopupOpen = [] {
        const PopupManager* popups = PopupManager::GetInstance();
        return popups && popups->GetCurrentPopupHandle() != nullptr;
    };
    out.isIndicatorShown = [indicator] { return indicator && indicator->IsShow(); };
    return out;
}

}  // namespace tavor
