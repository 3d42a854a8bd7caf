#pragma once
// The effect mode: which of the effect tables' mode flags builds the pools.
// It follows the main scene: the lobby is COMMON, the single-player stage
// SINGLE, the versus lobby and game MULTI; every other scene keeps the mode
// it finds. EVENT_STAGE and EVENT_WORLD are never selected.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/scene/SceneType.h"

namespace tavor {

enum class EFFECT_USE_MODE : std::int32_t {
    COMMON = 0,
    SINGLE = 1,
    MULTI = 2,
    EVENT_STAGE = 3,
    EVENT_WORLD = 4,
    MAX = 5,
};

// The manager's mode before the first scene with one, and after a reset.
inline constexpr int kNoEffectMode = -1;

// The mode of a main scene; none for a scene that keeps the mode.
std::optional<EFFECT_USE_MODE> EffectModeOfScene(SCENE_TYPE scene);
// The member name; "none" for kNoEffectMode and any other value.
std::string_view EffectUseModeName(int mode);

}  // namespace tavor
