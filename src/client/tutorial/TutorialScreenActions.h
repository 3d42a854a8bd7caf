#pragma once
// The tutorial actions that open the screens a lesson leads on to, each the
// same screen the lobby's menu opens: the scout, the buddy screen (after the
// character content check) and the social link invitation.
//
// Main thread only.
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

// `loadScoutScene`, `loadBuddyScene` and `openSnsPopup`.
void AddScreenActions(TutorialManagerServices& services);

}  // namespace tavor
