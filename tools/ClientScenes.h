#pragma once
// The game's scenes as the client host registers them: the empty scene the
// scene flow passes through, and shells of every game scene (login, lobby,
// character selection, scout, single-player stage, versus lobby, versus game,
// cut-scene) that later parts of the client fill. A main scene's shell
// carries the scene's root component (the extra scenes, scout and cut-scene,
// leave the main scene's in place), and every shell lifts the loading
// indicator when its scene starts, as the real screens do once they show.
//
// Main thread only.
#include "engine/SceneManager.h"

namespace tavor {

void RegisterClientScenes(engine::SceneManager& scenes);

}  // namespace tavor
