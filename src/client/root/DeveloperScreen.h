#pragma once
// The developer start screen (`DebugMode`) as a scene of its own: the two
// server lists and inputs (shown only), the device's facts, the secure-socket
// switch, the start button that the platform SDK's successful sign-in
// enables and that loads the login scene, and the account reset. It exists
// in a debug build only: the player's build has no such scene and starts in
// the login scene.
//
// The platform SDK comes from the account facade (`SocialHalvern`); the
// device has no display cut-out interface here, so the screen never asks
// for full screen.
//
// Main thread only: the builder runs inside the engine's scene load.
#include "client/SeamCheck.h"
#include "engine/SceneManager.h"

namespace tavor {

inline constexpr const char* DeveloperSceneName = "DebugMode";

// Whether this build has the developer screen.
constexpr bool HasDeveloperScreen() {
#ifdef TAVOR_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

// Registers the screen's scene when the build has it; `seams` must outlive
// the registration.
void RegisterDeveloperScreen(engine::SceneManager& scenes, SeamCheck& seams);

}  // namespace tavor
