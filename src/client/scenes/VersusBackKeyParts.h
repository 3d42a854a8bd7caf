#pragma once
// What the versus scenes' back key reads of the popup stack and the running
// tutorial: the kind of the top popup, its forced close, and the click of
// the current tutorial's speech bubble.
//
// Main thread only.
#include "versus/game/PuxmGameFieldDoors.h"

namespace tavor {

VersusTopPopup TopPopupKind();
// The top popup closed with FORCE; nothing without one.
void CloseTopPopup();
// The shown speech bubble's click area pressed; false when none is shown.
bool PressSpeechBubble();

}  // namespace tavor
