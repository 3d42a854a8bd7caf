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
// The shop door is the popup stack's navigation bar there is at each call,
// and the bar's shop popup.
//
// The account is the social links, the platform account and the web
// link's region read at each call; before the player's store there is no
// main network, and without the friends' store the link signal is lost.
//
// The assets load through the process-wide asset source; a download goes
// through the game-server facade there is at each call (without one it
// answers at once with an empty texture).
//
// The items are the root's sprites, texts, player store and master table,
// looked up at each call: without one an item has no icon, no name, none
// held and no row.
//
// The tutorials are the tutorial manager there is at each call and the
// table of the login the assembly binds (unbound, or before the login made
// its table, nothing is cleared in it).
//
// The popups are the running popup stack, looked up at each call: a
// question asked while there is none finds nothing open.
//
// The badges are the root's badge store, looked up at each call: without a
// root nothing is refreshed.
//
// Main thread only.
#include "roles/Account.h"
#include "roles/Analytics.h"
#include "roles/NotificationBadges.h"
#include "roles/GameAssets.h"
#include "roles/Items.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"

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
    Account& account;
    ShopDoor& shops;
    GameAssets& assets;
    Items& items;
    Tutorials& tutorials;
    Popups& popups;
    NotificationBadges& badges;
};

// The client's roles.
const ClientRoles& Roles();

// The root's indicator behind `Roles().indicator`; null unbinds it.
void BindIndicatorRole(GlobalIndicator* indicator);

struct ClientLogin;

// The login whose tutorial table `Roles().tutorials` reads; null unbinds it.
void BindTutorialsLogin(const ClientLogin* login);

}  // namespace tavor
