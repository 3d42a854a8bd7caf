#pragma once
// The 3D world framework's services from the application root: the master
// data, the chapter templates of the asset-bundle loader, the small loading
// indicator, the stage-ready popup, the error box, the game restart, and the
// player's event-world progress from the game server. A world scene's
// builder sets them on its `WorldSceneBase` and `WorldBase`.
//
// Main thread only; needs the root (Global) to exist.
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldSceneBase.h"

namespace tavor {

// A bundle's chapter template is waited for at most this long (game time).
inline constexpr double kWorldChapterWaitSeconds = 10.0;

WorldBase::Services EventWorldServices();
WorldSceneBase::Services EventWorldSceneServices();

}  // namespace tavor
