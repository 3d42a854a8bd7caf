#pragma once
// The versus result screen as the client builds it: the screen under the
// versus canvas (hidden), its two player cards, the win-limit notice, the
// promotion display with the three league rows, and both button groups;
// every service over the application root, the character manager, the
// sound, the texts, the popup stack and the scene's room link.
//
// Main thread only: built inside the versus scene's build.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tavor {

class PuxmGameResultMain;

// `leaveRoom` leaves the realtime room and answers whether it succeeded.
engine::Ref<PuxmGameResultMain> BuildVersusResult(engine::GameObject& canvas,
                                                  std::function<void(std::function<void(bool left)>)> leaveRoom);

}  // namespace tavor
