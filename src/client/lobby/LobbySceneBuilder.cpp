/*
 * Hands the scene root and the nullable login to BuildLobbyWorld unchanged.
 */
#include "client/lobby/LobbySceneBuilder.h"

#include "client/lobby/LobbySceneParts.h"

namespace tavor {

void BuildLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login) { BuildLobbyWorld(sceneRoot, login); }

}  // namespace tavor
