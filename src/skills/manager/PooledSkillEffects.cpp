/*
 * Gives skill code access to the effect manager through plain 2D points and transforms: points get
 * z = 0, and a started effect comes back as its transform, or null. The manager is looked up anew
 * for each request, and each method has its own answer for when there is none. Between calls it
 * keeps the background and the colour selector of the latest skill effect that had one, which
 * SelectShiftColor recolours together. It also keeps the two play limit transforms, so
 * SetPlayLimit has to come before PlayLimitTarget can give a point.
 */
#include "skills/manager/PooledSkillEffects.h"

#include "engine/GameObject.h"
#include "skills/effects/EffectCatalogue.h"
#include "skills/effects/PoolableParticleVariants.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor {

namespace {

engine::Vector3 At(engine::Vector2 position) { return {position.x, position.y, 0.0f}; }

// Passes null through, so a show that started nothing reaches the caller as a null transform.
engine::Transform* TransformOf(PoolableEffect* effect) { return effect != nullptr ? &effect->transform() : nullptr; }

}  // namespace

engine::Transform* PooledSkillEffects::ShowSkillEffect(engine::Vector2 position, std::int32_t rewardType,
                                                       proto::CharacterCode user, float scale, std::int32_t param,
                                                       bool playSound) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    if (effects == nullptr) return nullptr;
    PoolableEffect* effect = effects->ShowSkillEffect(At(position), rewardType, user, scale, param, playSound);
    if (effect != nullptr) {
        if (auto* selector = effect->GetComponentInChildren<ParticleSystemColorSelector>(true)) {
            _particle = engine::Ref<ParticleSystemColorSelector>(selector);
        }
    }
    return TransformOf(effect);
}

engine::Transform* PooledSkillEffects::ShowSkillBreakEffect(engine::Vector2 position, std::int32_t rewardType,
                                                            proto::BlockType blockType) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    return effects != nullptr ? TransformOf(effects->ShowSkillBreakEffect(At(position), rewardType, blockType))
                              : nullptr;
}

// The angle is set, not added: two calls with 90 leave the effect at 90. The burning effect alone
// has a further step, which runs after the turn.
void PooledSkillEffects::TurnBurningEffect(engine::Transform& effect, float degrees) {
    effect.localEulerAngles.z = degrees;
    if (auto* burning = effect.gameObject().GetComponent<PoolableParBurningTwoPillDestroy>()) {
        burning->SetFireEffectRotZero();
    }
}

void PooledSkillEffects::ColorCellParticle(engine::Transform& effect, proto::ColorType color) {
    if (auto* pill = effect.gameObject().GetComponent<PoolableMurbelSkillParticle>()) pill->SetColor(color);
}

void PooledSkillEffects::PreloadSkillEffect(std::int32_t rewardType, proto::CharacterCode user, std::int32_t count) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    if (effects == nullptr) return;
    // ShowSkillEffect's choice, for the variant the skill tasks show.
    const Effect_Particle_Type particle = EffectCatalogue::SkillEffect(rewardType, user, 0).particle;
    // Covers particles only: if the catalogue names none for param 0, nothing is preloaded, even
    // when the choice has an animation.
    if (particle != Effect_Particle_Type::NONE) effects->PreloadEffectObject(particle, count);
}

void PooledSkillEffects::SelectShiftColor(std::int32_t index) {
    // The two targets are independent; one that was not set, or no longer exists, is skipped and
    // the other still changes.
    if (ImageSelector* background = _background.Get()) background->SelectColor(index);
    if (ParticleSystemColorSelector* particle = _particle.Get()) particle->SelectColor(index);
}

engine::Transform* PooledSkillEffects::ShowParticleEffect(engine::Vector2 position, std::int32_t particleType) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    if (effects == nullptr) return nullptr;
    // The number is cast without a range check, so it must be a value of Effect_Particle_Type.
    return TransformOf(effects->ShowParticleEffect(static_cast<Effect_Particle_Type>(particleType), At(position)));
}

void PooledSkillEffects::SetBackgroundShiftColor(ImageSelector* selector) {
    _background = engine::Ref<ImageSelector>(selector);
}

std::optional<engine::Vector2> PooledSkillEffects::PlayLimitTarget(bool timeLimit) {
    // A time limit aims at the clock, otherwise at the capsule counter. If that one is missing the
    // result is empty, and the other is not used in its place.
    const engine::Transform* t = timeLimit ? _clock.Get() : _capsuleCounter.Get();
    if (t == nullptr) return std::nullopt;
    return engine::Vector2{t->position().x, t->position().y};
}

void PooledSkillEffects::ShowAddPillOrTimeTrail(engine::Vector2 start, engine::Vector2 end, float waitTime,
                                                float animTime, engine::Sprite icon,
                                                std::function<void()> onArrive) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    if (effects == nullptr) {
        // Nothing can fly: the amount still lands.
        if (onArrive) onArrive();
        return;
    }
    effects->ShowAddPillOrTimeTrail(At(start), At(end), waitTime, animTime, std::move(onArrive), icon);
}

engine::Subscription PooledSkillEffects::ListenScoreGaugeFinished(std::function<void(engine::Vector2)> onFinished) {
    // Without a listen hook the callback is dropped and the caller gets an empty subscription, so
    // onFinished will not be called.
    return _scoreBoard.listen ? _scoreBoard.listen(std::move(onFinished)) : engine::Subscription{};
}

bool PooledSkillEffects::ShowSkillShotTrail(engine::Vector2 start, engine::Vector2 end, float waitTime,
                                            float animTime, bool showHitEff, std::function<void()>& onArrive) {
    PuxEffectManager* effects = PuxEffectManager::Inst();
    // The pool is tested up front because the manager, lacking an object, would run the action at
    // once and the caller could not tell. On false, onArrive has not been moved from and is still
    // the caller's to run; on true it has been handed over.
    if (effects == nullptr || !effects->HasParticlePool(Effect_Particle_Type::SKILL_SHOT_TRAIL)) return false;
    effects->ShowSkillShotTrail(At(start), At(end), waitTime, animTime, std::move(onArrive), showHitEff);
    return true;
}

void PooledSkillEffects::SetPlayLimit(engine::Transform* capsuleCounter, engine::Transform* clock) {
    _capsuleCounter = engine::Ref<engine::Transform>(capsuleCounter);
    _clock = engine::Ref<engine::Transform>(clock);
}

}  // namespace tavor
