#pragma once
// The game restart as the interface starts it (error boxes, the login
// refusals, the asset restart box): every popup is closed with FORCE, then
// the system manager's restart (PopupHooks::restartGame) takes the game back
// to the login scene.
//
// Threading: main thread only.
namespace tavor {

struct GameRestart {
    static void RestartGame();
};

}  // namespace tavor
