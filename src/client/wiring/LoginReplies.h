#pragma once
// What a game login's answer and refusal do in the running client besides
// the player data:
// - a refused login opens its screen on the popup stack (the banned-user
//   screen, the deactivated-account screen or the error box of the code),
//   whose closing restarts the game; "box: login refused: <code>" is logged.
//
// Main thread only.

namespace tavor {

struct BrisaNetServices;

// Sets the refusal hook.
void AddLoginReplies(BrisaNetServices& net);

}  // namespace tavor
