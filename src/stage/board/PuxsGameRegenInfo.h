#pragma once
// The regeneration arrows beside the single-player board: start arrows
// while new lines rise from below (only on stages with regeneration lines),
// end arrows, their fades and the regeneration area's mark once the
// regeneration has ended; a reset brings back the hidden start.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"

namespace tavor {

class PuxsGameRegenInfo : public engine::Component {
public:
    // The stage's number of regeneration lines; unset, none.
    std::function<std::int32_t()> regenLine;

    // Set on the template.
    std::vector<engine::Ref<engine::TweenAlpha>> twaArrow;
    std::vector<engine::Ref<engine::GameObject>> objArrowStart;
    std::vector<engine::Ref<engine::GameObject>> objArrowEnd;
    engine::Ref<engine::GameObject> objRegenBlockArea;
    engine::Ref<engine::GameObject> objRegenArrowArea;

    void InitRegenArrow();
    void StartRegenArrow();
    void EndRegenArrow();
};

// The liquid background behind the board; the display drives its
// animations, the play's ready switches the liquid's off.
class PuxsGameLiquidBG : public engine::Component {
public:
    engine::Ref<engine::Animator> LiquidAnimation;
    std::vector<engine::Ref<engine::Image>> LiquidBGImage;
    std::vector<engine::Ref<engine::Image>> WaveBGImage;
    engine::Ref<engine::ParticleSystem> BubbleParticle;

    void OnGameReady();
};

}  // namespace tavor
