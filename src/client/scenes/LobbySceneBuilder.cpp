/*
 * Forwards the lobby scene build, login pointer included, to BuildLobbyWorld.
 */
#include "client/scenes/LobbySceneBuilder.h"

#include "client/scenes/LobbySceneParts.h"

namespace tavor {

void BuildLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login) { BuildLobbyWorld(sceneRoot, login); }

}  // namespace tavor
