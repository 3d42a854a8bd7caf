#pragma once
// What the back key reads of the running tutorial: the click of the
// current tutorial's speech bubble.
//
// Main thread only.

namespace tavor {

// The shown speech bubble's click area pressed; false when none is shown.
bool PressSpeechBubble();

}  // namespace tavor
