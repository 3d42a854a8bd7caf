#pragma once
// The game's scenes. The member's name is also the engine scene's name
// (`GlobalScene::GetSceneName` and `GetScene` convert).
#include <cstdint>

namespace tavor {

enum class SCENE_TYPE : std::int32_t {
    NONE = 0,
    LoginScene = 1,
    LobbyScene = 2,
    BuddyPopup = 3,
    ScoutPopup = 4,
    PuxsGameScene = 5,
    PuxmMainScene = 6,
    PuxmGameScene = 7,
    Cutscene = 8,
};

}  // namespace tavor
