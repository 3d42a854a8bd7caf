#pragma once
// The process-wide doors the client fills while it runs, and empties again
// when it ends: the error reports (to the crash-report service), the web
// links' page opener (the system browser), the popup stack's logged-in test
// (the game-server session), the profile icon's click sound, the asset and
// badge helpers' services (the player's progress and data, the badge-gain
// popup, analytics), the attribution opt-out's way to the game server, and
// network recovery's listening to the application's pause and to the
// platform account's errors.
//
// The event world's id (of the asset helper and the stage's popup names)
// is the world-progress state's.
//
// Main thread only. Made once the root and the login road are built; ended
// before either ends (it points into the login road and the root's player
// data).
#include <memory>

#include "app/root/Global.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

struct ClientLogin;

class ClientDoors {
public:
    // `login` may be null (a client without its login road): the doors that
    // need it stay empty.
    ClientDoors(Global& root, ClientLogin* login);
    ~ClientDoors();
    ClientDoors(const ClientDoors&) = delete;
    ClientDoors& operator=(const ClientDoors&) = delete;

private:
    engine::Subscription _loggedIn;
    engine::Subscription _worldId;
    engine::Lifetime _events;
};

// The root's store slots the client fills: the special offers.
void AddStoreSlots(GlobalStoreSlots& slots);

}  // namespace tavor
