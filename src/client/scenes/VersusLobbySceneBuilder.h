#pragma once
// The versus lobby as the client builds it so far: the scene component
// `PuxmMainScene` on the scene root, its heads-up view, the start button
// ("btnStart") and the matching screen (`PuxmMatchingArea`) with the two
// player cards, hidden until a search starts. Every service comes from the
// application root, the game-server facade (matchmaking, the re-login flag,
// leaving the room), the popup stack, the character manager, the sound and
// the analytics recorder.
//
// Main thread only: the builder runs inside the engine's scene load.
#include "engine/GameObject.h"

namespace tavor {

struct ClientLogin;

// Adds the versus lobby's root component and objects below its root (which
// has no root component yet). The league box takes the login road's
// purchase manager and boxes.
void BuildVersusLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login = nullptr);

}  // namespace tavor
