#pragma once
// The lobby scene as the client builds it: `LobbyScene` on the scene root
// and the built-in template "BuiltInScenes/LobbyWorld" below it, holding the
// side menu's my-position buttons, the world list panel, the event world's
// entry icon, the bonus-stage icon, the input blocker and dim layer, and
// `LobbyWorld` with its map view (`LobbyWorldMap` with its drag controller and position tween, the map
// character), the pools'
// templates (stage node, coin, friend icon), the current-stage effects and
// the templates the chapters place (gates, castle, hidden-stage base,
// crossway box, cloud, question box). Every door whose owner the client has
// is filled from the application root, the game-server facade, the popup
// stack, the sound manager, the asset loader and the analytics wrapper.
//
// Main thread only: the builder runs inside the engine's scene load.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {

struct ClientLogin;

inline constexpr const char* kLobbyWorldTemplate = "BuiltInScenes/LobbyWorld";

// Registers the lobby world's built-in template (once).
void RegisterLobbyWorldTemplate(engine::Resources& resources);

// The question-box marker's services over the root: the player's progress
// and the server clock.
QuestionBoxIcon::Services QuestionBoxIconServices();

// Adds `LobbyScene` to the root (which has no root component yet) and the
// lobby world's objects below it, every hook wired (those of the login road
// when `login` is given).
void BuildLobbyWorld(engine::GameObject& sceneRoot, const ClientLogin* login);

}  // namespace tavor
