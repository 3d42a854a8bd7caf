#pragma once
// The error box of a fault the running game cannot go on from: however the
// player closes it, the game restarts from the login scene. A box the popup
// stack closed itself (a restart or a scene change under way) restarts
// nothing more.
//
// Main thread only.
#include <cstdint>

#include "ui/popup/PopupTypes.h"

namespace tavor {

// Dimmed, at `depth`; nothing without a popup stack.
void OpenRestartingErrorBox(std::int32_t errorCode, POPUP_DEPTH depth = POPUP_DEPTH::DEFAULT);

}  // namespace tavor
