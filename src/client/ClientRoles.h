#pragma once
// The client's one adapter of each role (roles/): the sound manager, the
// text service and the root's loading indicator, as the components see them.
//
// The adapters live as long as the process, so a component's services never
// outlive them. The assembly binds the indicator to the root it builds and
// unbinds it at shutdown; unbound, and while there is no sound manager, each
// call does nothing (`IsShown`, `IsPlaying`: false), as on a client whose
// root is gone.
//
// The connection is read from the game-server facade and the service gate
// at each call, so services built before either exists see them once they
// do: no facade is a closed socket and a relogin flag that stays false (a
// subscription made then gets nothing); no gate lets the service through.
//
// The clock reads the root's server clock, the engine's time and the
// device at each call; without a root the server time is none.
//
// The scenes are the root's scene flow and the system manager's restart,
// looked up at each call: without a root nothing moves and the scene in
// front is NONE; without the system manager the game does not restart.
//
// The player's data is the root's player store, looked up at each call:
// without a root (or before its store) it is that of no player.
//
// The analytics is the process-wide analytics formatter: events queue there
// until a flush sends them.
//
// The boxes open on the popup stack there is at each call; without one
// nothing opens and a close callback gets NONE at once.
//
// Main thread only.
#include "roles/Analytics.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

class GlobalIndicator;

struct ClientRoles {
    Sounds& sounds;
    Texts& texts;
    BusyIndicator& indicator;
    Connection& connection;
    Clock& clock;
    Scenes& scenes;
    PlayerData& player;
    Analytics& analytics;
    Boxes& boxes;
};

// The client's roles.
const ClientRoles& Roles();

// The root's indicator behind `Roles().indicator`; null unbinds it.
void BindIndicatorRole(GlobalIndicator* indicator);

}  // namespace tavor
