#pragma once
// What a game login's answer and refusal do in the running client besides
// the player data:
// - a refused login opens its screen on the popup stack (the banned-user
//   screen, the deactivated-account screen or the error box of the code),
//   whose closing restarts the game; "box: login refused: <code>" is logged;
// - each login answer clears the play session's friend-battle flag, takes
//   whether the league rank is hidden, and, outside a versus game, puts the
//   single mode's first equipped character into the player's play record;
// - a first login (not a re-login) has the social links it names checked.
//   The Facebook and messenger links are not in this client: their checks
//   note that and judge nothing.
//
// Main thread only.

namespace tavor {

struct BrisaNetServices;

// Sets the refusal hook and chains the answer's steps onto the hooks already
// set (they run after the player data took the answer).
void AddLoginReplies(BrisaNetServices& net);

}  // namespace tavor
