#pragma once
// The board doors that the shared effect manager and the sprite resources
// answer: block trails, the virus break effect and the effect preload from
// the live effect manager, the mission sprites of the trails from the sprite resources.
// Each is looked up when it is used; without a live manager a trail lands
// at once and no effect shows, without sprite resources a trail takes its
// type's own picture.
//
// Threading: main thread only.
#include "stage/board/PuxsBoardDoors.h"

namespace tavor {

class PuxEffectManager;
class SpriteResource;

struct PuxsBoardEffectSources {
    std::function<PuxEffectManager*()> effects;
    std::function<SpriteResource*()> sprites;
};

// Fills the trail, effect and sprite doors of `doors`; unset sources are
// the live effect manager and UiResources::Sprites().
void FillEffectDoors(PuxsBoardDoors& doors, PuxsBoardEffectSources sources = {});

}  // namespace tavor
