#pragma once
// The skill tasks' effects as the live effect manager plays them from its
// pools (PuxEffectManager::Inst(); none live: nothing shows), with the
// colour-shifting effect's two selectors: the background's, handed over by
// the cut-in player, and the particle's, taken from the last telegraph
// effect that carries one.
//
// Threading: main thread only.
#include "engine/Object.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

class ImageSelector;
class ParticleSystemColorSelector;

class PooledSkillEffects final : public PuxSkillEffects {
public:
    engine::Transform* ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType, proto::CharacterCode user,
                                       float scale, std::int32_t param, bool playSound) override;
    engine::Transform* ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                            proto::BlockType blockType) override;
    void TurnBurningEffect(engine::Transform& effect, float degrees) override;
    void ColorCellParticle(engine::Transform& effect, proto::ColorType color) override;
    void SelectShiftColor(std::int32_t index) override;
    engine::Transform* ShowParticleEffect(engine::Vector2 position, std::int32_t particleType) override;

    // The cut-in's background selector (none: only the particle's selects).
    void SetBackgroundShiftColor(ImageSelector* selector);

private:
    engine::Ref<ImageSelector> _background;
    engine::Ref<ParticleSystemColorSelector> _particle;
};

}  // namespace tavor
