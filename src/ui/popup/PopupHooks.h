#pragma once
// What the popup stack asks of layers built above it, as slots those layers
// fill when they exist (HookSlot.h). Each slot names its owner and what an
// empty slot answers.
//
// Threading: main thread only.
#include "Common.pb.h"
#include "engine/render/Camera.h"
#include "ui/popup/HookSlot.h"

namespace tavor {

struct PopupHooks {
    // The tutorial engine: whether a tutorial runs now. Empty: none runs.
    static inline HookSlot<bool()> tutorialRunning;
    // The game-server session: whether the game login has completed (the
    // preload of the common popups waits for it). Empty: not logged in.
    static inline HookSlot<bool()> loggedIn;
    // The screen-fitting layer: the current interface camera, compared once
    // a frame. Empty: popups are always shown (no camera rule).
    static inline HookSlot<engine::Camera*()> uiCamera;
    // The asset layer: whether bundle templates can be loaded now. Empty:
    // the asset-bundle loader exists and is initialised.
    static inline HookSlot<bool()> bundleLoaderReady;
    // The platform layer: quits the application. Empty: the engine's quit.
    static inline HookSlot<void()> applicationQuit;
    // The system manager: the return to the login scene after every popup
    // was closed (GameRestart.h). Empty: logged as an error.
    static inline HookSlot<void()> restartGame;

    static bool IsTutorialRunning();
    static bool IsLoggedIn();
    static bool IsBundleLoaderReady();
    static void ApplicationQuit();

    // Empties every slot (a fresh process, for tests).
    static void ResetForTests();
};

}  // namespace tavor
