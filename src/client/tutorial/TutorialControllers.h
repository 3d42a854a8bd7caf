#pragma once
// The tutorial controllers of the screen families made here, under the
// tutorial manager's canvas: the stage's controller
// (`AdventureTutorialController`, content SingleGameTutorial) over the stage
// scene's field, with its overlays, skip button, fast-forward toggle, guide
// effects and doors; the versus lobby's (`MultiLobbyTutorialController`,
// content MultiLobbyTutorial) over the lobby scene; the versus game's
// (`MultiTutorialController`, content MultiGameTutorial) over the versus
// field. Without their scene they make none (the manager's fallback then
// applies).
//
// Main thread only.
#include "tutorial/controllers/AdventureTutorialController.h"
#include "tutorial/controllers/MultiLobbyTutorialController.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

// The stage controller's doors, filled from the application root, the
// game-server facade, the realtime agent, the popup stack and the sound.
StageTutorialDoors ClientStageTutorialDoors();

// The stage's controller under `canvas`, its screen root the stage field.
TutorialControllerMade MakeStageTutorialController(engine::GameObject& canvas);
// The versus lobby controller's doors, from the root, the login's practice
// map request, the texts and the popup stack.
MultiLobbyTutorialDoors ClientVersusLobbyTutorialDoors();
TutorialControllerMade MakeVersusLobbyTutorialController(engine::GameObject& canvas);
TutorialControllerMade MakeVersusGameTutorialController(engine::GameObject& canvas);
// Registers the factories above with the manager's wiring.
void RegisterClientTutorialControllers();

}  // namespace tavor
