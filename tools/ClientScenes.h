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
#include <functional>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace tavor {

// `onLoginScene` runs when the login scene is built, after its root: the
// host adds the login sequence's controller there.
void RegisterClientScenes(engine::SceneManager& scenes,
                          std::function<void(engine::GameObject& root)> onLoginScene = {});

}  // namespace tavor
