#pragma once
// What the client does with the scene it is in once a lost game-server
// connection has been logged in again: the login answer's `gameMode` says
// whether the server still holds the player in a game room (none, single,
// versus), and the scene and the play session's state say what the player
// was doing.
//
// - Single-player game scene: with a room held and the game paused, play
//   resumes (or, under the open pause menu, the server is told the game
//   stays paused); with no room held and no single-player game under way,
//   the game state becomes None and the lobby is loaded.
// - Versus game scene: unless the game has ended or a tutorial runs, the
//   scene is told to continue (a versus room held) or to go to the lobby,
//   and the game state becomes None.
// - Versus main scene: the matching is complete only when a versus room is
//   held; a MatchingWait state is left for None.
// Other scenes are left as they are.
//
// Main thread only; runs inside the call.
#include <functional>

#include "Common.pb.h"
#include "app/scene/SceneType.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalPlayInfo;

struct ReconnectSceneRestore {
    GlobalPlayInfo& play;
    // Where the pause is sent (`GamePause`).
    GameServerRequests& server;
    // The versus game scene's flags, read and cleared by that scene.
    bool& goToLobbyScene;
    bool& continueMultiGame;
    // The lobby scene load; unset: none is started.
    std::function<void()> goToLobby;
    // Unset: false.
    std::function<bool()> isPauseMenuOpen;
    std::function<bool()> isTutorialRunning;

    void Restore(SCENE_TYPE scene, proto::GameMode serverMode) const;
};

}  // namespace tavor
