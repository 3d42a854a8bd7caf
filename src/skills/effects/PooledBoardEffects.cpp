/*
 * Passes the board's effect calls on: particles to the live PuxEffectManager, the other two calls
 * to the optional second door, and a call whose target is absent does nothing.
 */
#include "skills/effects/PooledBoardEffects.h"

#include "skills/effects/PuxEffectManager.h"

namespace tavor {

void PooledBoardEffects::PlayParticle(std::int32_t particleType, float worldX, float worldY) {
    PlayScaledParticle(particleType, worldX, worldY, 1.0f);
}

void PooledBoardEffects::PlayScaledParticle(std::int32_t particleType, float worldX, float worldY, float scale) {
    if (PuxEffectManager* effects = PuxEffectManager::Inst()) {
        // The board's number becomes the enumeration value unchanged, with no range test here, and
        // z is 0 because the board gives only x and y.
        effects->ShowParticleEffect(static_cast<Effect_Particle_Type>(particleType),
                                    engine::Vector3(worldX, worldY, 0.0f), scale);
    }
}

void PooledBoardEffects::NeedActionMet(std::int32_t condition, float worldX, float worldY) {
    if (_others) _others->NeedActionMet(condition, worldX, worldY);
}

void PooledBoardEffects::FireAssistantSkills(std::int32_t rewardType) {
    if (_others) _others->FireAssistantSkills(rewardType);
}

}  // namespace tavor
