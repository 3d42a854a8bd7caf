#pragma once
// What the client host's players share: the game clock, the wall clock
// (for waits on another player's host), a time as a tap
// script writes it, and whether a tutorial is under way.
//
// Main thread only.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "tutorial/engine/TutorialManager.h"

namespace tavor::host_parts {

// The engine's game time, in seconds.
inline double Now() { return engine::Engine::Instance().time().time(); }

// Seconds on the steady wall clock.
inline double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds as the shortest decimal ("%g").
inline std::string Seconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

inline bool TutorialRuns() {
    const TutorialManager* manager = TutorialManager::GetInstance();
    return manager && manager->OnTutorial();
}

}  // namespace tavor::host_parts
