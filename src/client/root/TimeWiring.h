#pragma once
// The client's time road as the assembly wires it:
// - the server clock's hand-over: when the root's synchronisation gives up,
//   network recovery runs (with the session logged in: the service state,
//   the wallet and the clock; without it: the re-login, which synchronises
//   again), unless a run or its retry prompt is under way already;
// - the login sequence's clock step: the root's synchronisation, which also
//   ends when a recovery run sets the clock after a hand-over; a later pass
//   of the sequence (after a tap to start) supersedes an earlier step, so a
//   late answer never runs the sequence twice;
// - the player data's tutorial door: the tutorial table the login builds
//   from the master data and the login answer's cleared tutorials;
// - the login handler's hooks: at each game login the bonus-stage and
//   play-session stores listen again (end, then start; the player data, the
//   server notices and the special offers have theirs on the login road
//   already), and the promotion service starts for the user number of each
//   successful login answer;
// - the application's pause and resume reach network recovery, whose return
//   from the background synchronises the clock again.
//
// Main thread only.
#include <functional>

#include "engine/tasks/Observable.h"

namespace tavor {

class NetworkRecovery;
struct BrisaNetServices;
struct ClientLogin;
struct GlobalServices;

// The hand-over and the player data's slot; `login` must outlive the root.
void AddTimeRootServices(GlobalServices& services, ClientLogin& login);

// Chains the stores' listening and the promotion service's start onto the
// login handler's hooks already set.
void AddTimeLoginHooks(BrisaNetServices& net);

// The login sequence's clock step: `onDone(true)` once the clock is set.
std::function<void(std::function<void(bool synchronised)> onDone)> LoginClockStep();

}  // namespace tavor
