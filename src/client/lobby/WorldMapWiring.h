#pragma once
// The world map's hooks that reach past the lobby: the chapters' fault boxes
// and reports, and the map's chapter-content check and asset release.
//
// Main thread only; the hooks read the application root when they run.
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {

// A chapter's fault (9999 without its stage table, 1006 for a node it
// cannot attach) is reported, logging off, and shown in the restarting error
// box above the tutorials.
void SetChapterFaultHooks(LobbyChapter::Services& services);

// The chapter-content version check before the last-chapter notice, and the
// release of unused assets after a chapter is dropped.
void SetChapterContentHooks(LobbyWorldMap::Services& services);

}  // namespace tavor
