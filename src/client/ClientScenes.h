#pragma once
// The game's scenes as the client builds them: the empty scene the scene
// flow passes through, and every game scene (login, lobby, character
// selection, scout, single-player stage, versus lobby, versus game,
// cut-scene). A scene's root object carries its root component (the extra
// scenes, scout and cut-scene, leave the main scene's in place) and lifts
// the loading indicator when the scene starts, as the real screens do once
// they show. A scene's builder, when it has one, then adds the scene's
// objects; the scene is checked for missing hooks once built.
//
// Main thread only: builders run inside the engine's scene load.
#include <functional>
#include <map>
#include <set>

#include "app/scene/SceneType.h"
#include "client/SeamCheck.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace tavor {

// Adds a scene's objects below its root object.
using SceneBuilder = std::function<void(engine::GameObject& sceneRoot)>;

struct ClientSceneBuilders {
    std::map<SCENE_TYPE, SceneBuilder> builders;
    // Scenes whose builder adds the root component itself (no shell).
    std::set<SCENE_TYPE> rootFromBuilder;
    // After a scene's builder (the host's player, tests).
    std::function<void(SCENE_TYPE type, engine::GameObject& sceneRoot)> afterBuild;
};

// `seams` must outlive the registrations.
void RegisterClientScenes(engine::SceneManager& scenes, ClientSceneBuilders builders, SeamCheck& seams);

}  // namespace tavor
