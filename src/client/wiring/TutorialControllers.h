#pragma once
// The tutorial controllers of the screen families, as the tutorial manager's
// factory makes them under its canvas: the stage's controller
// (`AdventureTutorialController`, content SingleGameTutorial) over the stage
// scene's field, with its overlays, skip button, fast-forward toggle, guide
// effects and doors; every other family with a controller of its own gets
// the base controller that shows the entry's lines. A family whose screen is
// not loaded gets none.
//
// Main thread only.
#include "tutorial/controllers/AdventureTutorialController.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor {

// The stage controller's doors, filled from the application root, the
// game-server facade, the realtime agent, the popup stack and the sound.
StageTutorialDoors ClientStageTutorialDoors();

// The manager's `makeController`.
TutorialControllerMade MakeClientTutorialController(TutorialContentType content, engine::GameObject& canvas);

}  // namespace tavor
