#pragma once
// The doors of the application root and of the system manager that this
// client fills: the master-data cache's key text, the UI camera's reset at
// scene switches, the platform account's support-inquiry check, the parts of
// the friend and promotion stores the client has, the restart's steps (the
// game-server user's master-data mark, the end of the game session so that
// the next login is a whole one, network recovery, the login scene's pause),
// the last-chapter fault's box, and the memory cleaning of the remote-image
// cache.
//
// What the client has no implementation for (the Facebook and messenger
// links, the social friend sync, the invite popup, the promotion SDK) is
// filled with a "not available" that logs once per client build and answers
// a waiting caller with a failure, so no screen waits on it for ever.
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

class Global;
struct ClientLogin;
struct GlobalServices;
struct SystemServices;

// Before `Global::SetServices`. `login` (null without a login road) must
// outlive the root; its pieces are read when a door is used, so they may be
// made later.
void AddRootDoors(GlobalServices& services, ClientLogin* login);

// The system manager's restart steps and the login scene's pause; `login` as above.
void AddRestartSteps(SystemServices& services, ClientLogin* login);

// What the doors need once the root exists; ended before the root.
class RootDoors {
public:
    RootDoors() = default;
    ~RootDoors() { End(); }
    RootDoors(const RootDoors&) = delete;
    RootDoors& operator=(const RootDoors&) = delete;

    // The last-chapter fault's box, the remote-image cache's cleaning at
    // each memory cleaning of the root, the UI camera's tracker and the
    // error box's template.
    void Start(Global& root);
    void End();

private:
    engine::Subscription _memCleaning;
    engine::Ref<engine::GameObject> _cameras;
};

}  // namespace tavor
