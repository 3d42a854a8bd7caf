/*
 * Builds the two popup queries; each looks up the singleton when it is called, so the result holds
 * no pointer to a stack that may go away.
 */
#include "stage/limits/PopupStackInterruptions.h"

#include "ui/popup/PopupManager.h"

namespace tavor {

PlayInterruptions PopupStackInterruptions() {
    PlayInterruptions out;
    out.isBlockerShown = [] {
        const PopupManager* popups = PopupManager::GetInstance();
        return popups && popups->IsBlocking();
    };
    out.isPopupOpen = [] {
        const PopupManager* popups = PopupManager::GetInstance();
        return popups && popups->GetCurrentPopupHandle() != nullptr;
    };
    return out;
}

}  // namespace tavor
