#pragma once
// The versus lobby as the client builds it: the scene component
// `PuxmMainScene` on the scene root; its heads-up view with the lobby panel
// (`PuxmLobbyMainArea`: battle button "btnBattle", ranking, friend-battle
// and tutorial buttons, the character info with the doctor and two
// assistant cards), the profile card and the bottom menu in versus mode;
// the character view; and the matching screen (`PuxmMatchingArea`) with the
// two player cards, hidden until a search starts. Every service comes from
// the application root, the game-server facade (league adjustment,
// matchmaking, the re-login flag, leaving the room), the popup stack, the
// character and effect managers, the sound and the analytics recorder.
//
// `BuildVersusLobbyScene` adds the league badge and the treasure box (with
// its reward pick) under the panel and fills the panel's doors to them
// (`PuxmLobbyDoors`).
//
// Main thread only: the builder runs inside the engine's scene load.
#include "engine/GameObject.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

class PuxmLobbyMainArea;
class PuxmMainScene;

// What the lobby's later pieces are built on.
struct VersusLobbyParts {
    PuxmMainScene* scene = nullptr;
    PuxmLobbyMainArea* panel = nullptr;
    engine::GameObject* canvas = nullptr;
};

// The scene component and every view but the treasure box and the league
// badge, with their services; the panel's doors still empty.
VersusLobbyParts BuildVersusLobbyParts(engine::GameObject& sceneRoot);

struct ClientLogin;

// Adds the versus lobby's root component and objects below its root (which
// has no root component yet). The league box takes the login road's
// purchase manager and boxes.
void BuildVersusLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login = nullptr);

// A player card's services over the running client (the result cards too).
PuxmMatchingUserData::Services LiveMatchingCardServices();

// The matching screen ("SearchingArea", hidden) with its two player cards
// under `parent`, reaching the game server through `server` (which must
// outlive it); the versus game scene shows it for a friend battle.
PuxmMatchingArea* BuildVersusMatchingArea(engine::GameObject& parent, GameServerRequests& server);

}  // namespace tavor
