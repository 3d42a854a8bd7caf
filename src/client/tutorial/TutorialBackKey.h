#pragma once
// The back key while a lobby tutorial runs and no box took it: with the game
// server connected and logged in, it answers the tutorial as a tap would
// (the shown speech bubble's click area, else the running story cut-scene's
// tap area); with neither, it closes a tip popup on top. Offline it does
// nothing, so a tutorial waiting on the server is not skipped.
//
// Main thread only.
namespace tavor {

void PressTutorialBackKey();

}  // namespace tavor
