#pragma once
// The tutorial controllers of the lobby (over the lobby scene), the scout
// screen and the buddy screen, made under the tutorial manager's canvas with
// the tutorial layout, their templates and doors; and the first-doctor
// picker's services (the choice sent through the scout requests, whose
// error box shows over the tutorial). Without its screen a family gets none
// (the manager's fallback then applies).
//
// Main thread only.
#include <functional>

#include "tutorial/engine/TutorialManager.h"

namespace tavor {

struct ClientLogin;

TutorialControllerMade MakeLobbyTutorialController(engine::GameObject& canvas);
TutorialControllerMade MakeScoutTutorialController(engine::GameObject& canvas);
TutorialControllerMade MakeBuddyTutorialController(engine::GameObject& canvas);
// Registers the factories above.
void RegisterScreenTutorialControllers();

// Installs the picker's services and the lobby controller's login while it
// lives; `login` gives the client's login (null without one), asked each
// time it is needed.
class ScreenTutorialDoors {
public:
    explicit ScreenTutorialDoors(std::function<ClientLogin*()> login);
    ~ScreenTutorialDoors();
    ScreenTutorialDoors(const ScreenTutorialDoors&) = delete;
    ScreenTutorialDoors& operator=(const ScreenTutorialDoors&) = delete;
};

}  // namespace tavor
