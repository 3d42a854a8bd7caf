#pragma once
// What the 3D characters ask of the effect manager: the action effects that
// belong to some model states (a jump's skill action effect, a skill's
// active effect), played at a world point of the model. The model
// controllers hold it through their services; the effect manager fills it.
//
// Threading: main thread only; the calls may start effects that play over
// later frames but never call back into the caller.
#include "engine/animation/Math.h"

namespace tavor {

class CharacterEffects {
public:
    virtual ~CharacterEffects() = default;
    // The effect of a jump (the skill action effect), scaled, at `anchor`.
    virtual void ShowSkillActionEffect(float scale, engine::Vector3 anchor) = 0;
    // The effect of a skill's active state, scaled, lasting `duration`
    // seconds, at `anchor`.
    virtual void ShowSkillActiveEffect(float scale, float duration, engine::Vector3 anchor) = 0;
};

}  // namespace tavor
