/*
 * Two stateless switches: one turns a main scene into an effect mode, the other a stored mode
 * number into its name.
 */
#include "skills/effects/EffectUseMode.h"

namespace tavor {

std::optional<EFFECT_USE_MODE> EffectModeOfScene(SCENE_TYPE scene) {
    switch (scene) {
        case SCENE_TYPE::LobbyScene: return EFFECT_USE_MODE::COMMON;
        case SCENE_TYPE::PuxsGameScene: return EFFECT_USE_MODE::SINGLE;
        case SCENE_TYPE::PuxmMainScene:
        case SCENE_TYPE::PuxmGameScene: return EFFECT_USE_MODE::MULTI;
        // An empty result is distinct from COMMON, whose value is 0, so callers must test for
        // presence, not for zero.
        default: return std::nullopt;
    }
}

std::string_view EffectUseModeName(int mode) {
    switch (static_cast<EFFECT_USE_MODE>(mode)) {
        case EFFECT_USE_MODE::COMMON: return "COMMON";
        case EFFECT_USE_MODE::SINGLE: return "SINGLE";
        case EFFECT_USE_MODE::MULTI: return "MULTI";
        case EFFECT_USE_MODE::EVENT_STAGE: return "EVENT_STAGE";
        case EFFECT_USE_MODE::EVENT_WORLD: return "EVENT_WORLD";
        default: return "none";
    }
}

}  // namespace tavor
