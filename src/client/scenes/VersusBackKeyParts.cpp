/*
 * Looks up the popup stack and the running tutorial afresh on each call, so no state is kept
 * between key presses. Each link of those chains may be null, and a missing one reads as no popup,
 * nothing to close or no bubble.
 */
#include "client/scenes/VersusBackKeyParts.h"

#include "client/wiring/Tutorials.h"
#include "engine/ui/Button.h"
#include "settings/tutorial/PopupTutorial.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {


// The casts are tried in order and the first match wins, so a popup that is both an error box and
// a message box is reported as ErrorBox.
VersusTopPopup TopPopupKind() {
    PopupManager* stack = PopupManager::Inst();
    const auto handle = stack ? stack->GetCurrentPopupHandle() : nullptr;
    PopupBase* top = handle ? handle->Popup.Get() : nullptr;
    if (!top) return VersusTopPopup::None;
    if (dynamic_cast<PopupMsgErrorBox*>(top)) return VersusTopPopup::ErrorBox;
    if (dynamic_cast<PopupMsgBox*>(top)) return VersusTopPopup::MessageBox;
    if (dynamic_cast<PopupTutorial*>(top)) return VersusTopPopup::Tutorial;
    return VersusTopPopup::Other;
}

void CloseTopPopup() {
    PopupManager* stack = PopupManager::Inst();
    const auto handle = stack ? stack->GetCurrentPopupHandle() : nullptr;
    if (PopupBase* top = handle ? handle->Popup.Get() : nullptr) stack->Close(top, POPUP_RESULT_ID::FORCE);
}

// The result is the button's own answer to Click, so a shown bubble without a click area also
// gives false.
bool PressSpeechBubble() {
    TutorialManager* manager = LiveTutorialManager();
    TutorialBase* controller = manager ? manager->CurTutorialController() : nullptr;
    TutorialSpeechBubbleGuide* bubble = controller ? controller->SpeechBubbleGuide.Get() : nullptr;
    if (!bubble || !bubble->IsShow()) return false;
    engine::Button* area = bubble->ClickArea.Get();
    return area && area->Click();
}

}  // namespace tavor
