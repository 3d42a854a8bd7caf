#include "client/tutorial/TutorialScreenActions.h"

#include "app/root/Global.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/scout/ScoutPopup.h"
#include "engine/Debug.h"
#include "sdk/halvern/SocialHalvern.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// The screen of `T` over the lobby, dimmed at the default depth; one already
// open is left as it is.
template <class T>
void OpenActionScreen() {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    if (stack->GetActivePopup(PopupNameOf<T>()) != nullptr) return;
    stack->Open<T>({}, {}, true, POPUP_DEPTH::DEFAULT);
}

}  // namespace

void AddScreenActions(TutorialManagerServices& s) {
    // The scout is a screen over the scene here, as the lobby opens it.
    s.loadScoutScene = [] { OpenActionScreen<ScoutPopup>(); };
    // A newer character content shows its own notice instead.
    s.loadBuddyScene = [] {
        Global* root = Global::GetInstance();
        if (root == nullptr) return;
        root->Contents().UpdateCharacterDataIfAvailable([] { OpenActionScreen<BuddyPopup>(); });
    };
    // An account under the age of consent is not asked to link.
    s.openSnsPopup = [] {
        if (SocialHalvern::Inst().IsLegalRequestUser()) {
            engine::Debug::Log("tutorial: no link invitation for an under-age account");
            return;
        }
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        stack->Open<PopupTutorialSnsConnect>(
            PopupTutorialSnsConnect::Args{PopupTutorialSnsConnect::EPopupType::Tutorial}, {}, true,
            POPUP_DEPTH::DEFAULT);
    };
}

}  // namespace tavor
