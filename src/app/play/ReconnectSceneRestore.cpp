/*
 * Picks up the current scene after a reconnect by comparing the server's room mode with the
 * session's state. Depending on the scene it changes that state, sends a pause, starts the lobby
 * load or sets flags for the scene to act on.
 */
#include "app/play/ReconnectSceneRestore.h"

#include "Single.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/play/GlobalPlayInfo.h"

namespace tavor {
namespace {

// An unset query counts as false.
bool Ask(const std::function<bool()>& query) { return query && query(); }

}  // namespace

void ReconnectSceneRestore::Restore(SCENE_TYPE scene, proto::GameMode serverMode) const {
    const bool roomHeld = serverMode != proto::GAME_MODE_NONE;
    switch (scene) {
        case SCENE_TYPE::PuxsGameScene:
            if (roomHeld) {
                // Only a paused game needs action; in other states the held room simply goes on.
                if (play.gameState.Value() != GameState::Pause) return;
                if (Ask(isPauseMenuOpen)) {
                    proto::GamePause pause;
                    pause.set_ispause(true);
                    server.Send(pause);
                } else {
                    play.SetGameState(GameState::Play);
                }
            } else if (!play.IsPlayingSingleGame()) {
                play.SetGameState(GameState::None);
                if (goToLobby) goToLobby();
            }
            return;
        case SCENE_TYPE::PuxmGameScene:
            // Leaving here keeps both flags and the state untouched.
            if (play.IsGameEndState() || Ask(isTutorialRunning)) return;
            if (serverMode == proto::GAME_MODE_MULTI) {
                continueMultiGame = true;
            } else {
                goToLobbyScene = true;
            }
            // Set after the flags, so observers running inside the setter already find the
            // decision made.
            play.SetGameState(GameState::None);
            return;
        case SCENE_TYPE::PuxmMainScene:
            if (serverMode == proto::GAME_MODE_MULTI) {
                play.isMatchingComplete = true;
                play.multiMatchingStatus = 0;
            } else {
                play.isMatchingComplete = false;
                play.multiMatchingStatus = -1;
            }
            // Other states stay, whichever mode the server reported.
            if (play.gameState.Value() == GameState::MatchingWait) play.SetGameState(GameState::None);
            return;
        default: return;
    }
}

}  // namespace tavor
