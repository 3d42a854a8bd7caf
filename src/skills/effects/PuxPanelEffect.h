#pragma once
// The effect player of a play panel (the field's `panelEffect`): the parents
// of the panel's trails, particles and animations, set by the scene. The
// versus panel's player is the same component.
//
// Threading: main thread only.
#include "engine/Object.h"
#include "engine/Transform.h"
#include "skills/effects/GameEffectBase.h"

namespace tavor {

class PuxPanelEffect : public GameEffectBase {
public:
    engine::Ref<engine::Transform> trailTr;
    engine::Ref<engine::Transform> particleTr;
    engine::Ref<engine::Transform> animationTr;
};

using PuxmPanelEffect = PuxPanelEffect;

}  // namespace tavor
