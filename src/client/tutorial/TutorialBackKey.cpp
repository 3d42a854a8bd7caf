/*
 * Turns one press of the back key into at most one answer to the tutorial: the speech bubble
 * first, then the running cut-scene, then a tip popup on top, stopping at the first that takes it.
 */
#include "client/tutorial/TutorialBackKey.h"

#include "client/ClientRoles.h"
#include "client/tutorial/Tutorials.h"
#include "client/versus/VersusBackKeyParts.h"
#include "engine/ui/Button.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/engine/TutorialStoryCutscene.h"

namespace tavor {

namespace {

// False with no cut-scene running; one running takes the key either way.
bool PressCutsceneTap() {
    TutorialManager* manager = LiveTutorialManager();
    TutorialStoryCutscene* cutscene = manager != nullptr ? manager->CurStoryCutscene() : nullptr;
    if (cutscene == nullptr) return false;
    if (engine::Button* tap = cutscene->GetTapButton()) tap->Click();
    return true;
}

}  // namespace

void PressTutorialBackKey() {
    if (!TutorialSessionReady()) return;
    if (PressSpeechBubble()) return;
    if (PressCutsceneTap()) return;
    Popups& popups = Roles().popups;
    // The kind is checked first, so a popup of another kind on top stays open.
    if (popups.TopPopup() == TopPopupKind::Tutorial) popups.CloseTopPopup(POPUP_RESULT_ID::FORCE);
}

}  // namespace tavor
