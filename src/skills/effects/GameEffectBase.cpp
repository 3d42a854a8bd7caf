/*
 * Starts pooled effects and sees to it that each ends by being freed. The play operations drop a
 * null object, run Prepare and then hand the object an end step that frees it ahead of the
 * caller's callback. Trails pass through Leg, which picks the motion by the object's dynamic type.
 * Nothing is stored in the player itself: what has to last until the end travels inside the end
 * step.
 */
#include "skills/effects/GameEffectBase.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tavor {

namespace {

// The end step of a player: free the object (when it still lives), then
// the callback.
std::function<void()> FreeThen(PoolableEffect& obj, std::function<void()> then) {
    // The end step may run long after the play call, so it holds a Ref instead of a raw pointer.
    // If the object is gone by then, freeing is skipped but the callback still runs.
    return [ref = engine::Ref<PoolableEffect>(&obj), then = std::move(then)] {
        if (PoolableEffect* o = ref.Get()) o->SetIsUsing(false);
        if (then) then();
    };
}

// The same end step of a trail, run by the object itself.
PoolableEffect::TrailEnd FreeThen(PoolableEffect::TrailEnd then) {
    // Setting the flag leaves the callback, player, position and code untouched and needs no
    // wrapping closure; RunTrailEnd acts on the flag.
    then.freeObject = true;
    return then;
}

engine::Vector3 TargetPositionOr(engine::Transform* target, const engine::Transform& fallback) {
    // The callers pass the effect's own transform as the fallback, so without a target the effect
    // stays where it stands.
    return target != nullptr ? target->position() : fallback.position();
}

}  // namespace

void GameEffectBase::Prepare(PoolableEffect& obj, engine::Transform* parent, engine::Vector3 position) {
    // Hiding first makes the following show a real change even for an object that is already
    // active.
    obj.gameObject().SetActive(false);
    obj.gameObject().SetActive(true);
    obj.SetIsUsing(true);
    if (parent != nullptr) {
        // Read before SetParent, because the world position has to be known from before the parent
        // changes.
        const engine::Vector3 world = obj.transform().position();
        if (obj.transform().SetParent(parent)) obj.transform().SetPosition(world);
    }
    // Has to follow the parent change, so that the requested world position is the one that holds.
    obj.transform().SetPosition(position);
}

void GameEffectBase::PlayParticle(PoolableParticle* obj, engine::Transform* target, engine::Transform* parent,
                                  std::function<void()> callback) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, TargetPositionOr(target, obj->transform()));
    // No FreeThen here, unlike the animation and animator players: PlayThenFree takes the bare
    // callback.
    obj->PlayThenFree(std::move(callback));
}

void GameEffectBase::PlayParticleAt(PoolableParticle* obj, engine::Vector3 position, engine::Transform* parent,
                                    std::function<void()> callback) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, position);
    obj->PlayThenFree(std::move(callback));
}

void GameEffectBase::PlayParticle(PoolableParticle* obj, float scale, engine::Vector3 position,
                                  engine::Transform* parent, std::function<void()> callback) {
    if (obj == nullptr) return;
    obj->transform().localScale = engine::Vector3(scale, scale, scale);
    Prepare(*obj, parent, position);
    obj->PlayThenFree(std::move(callback));
}

void GameEffectBase::PlayAnimation(PoolableAnimation* obj, engine::Transform* target, engine::Transform* parent) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, TargetPositionOr(target, obj->transform()));
    // The empty callback leaves an end step that only frees. Play may run it at once, so the
    // object can already be free when this returns.
    obj->Play(FreeThen(*obj, {}));
}

void GameEffectBase::PlayAnimation(PoolableAnimation* obj, float scale, engine::Vector3 position,
                                   engine::Transform* parent) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, position);
    // A scale of 0.5 gives (0.5, 0.5, 1), while the particle player would give 0.5 on all three
    // axes.
    obj->transform().localScale = engine::Vector3(scale, scale, 1.0f);
    obj->Play(FreeThen(*obj, {}));
}

void GameEffectBase::PlayAnimator(PoolableAnimator* obj, engine::Transform* target, engine::Transform* parent) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, TargetPositionOr(target, obj->transform()));
    obj->Play(FreeThen(*obj, {}));
}

void GameEffectBase::PlayAnimator(PoolableAnimator* obj, float scale, engine::Vector3 position,
                                  engine::Transform* parent) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, position);
    obj->transform().localScale = engine::Vector3(scale, scale, 1.0f);
    obj->Play(FreeThen(*obj, {}));
}

void GameEffectBase::Leg(PoolableEffect& obj, engine::Vector3 from, engine::Vector3 to, float waitTime,
                         float animTime, float slop, PoolableEffect::TrailEnd onEnd) {
    if (auto* particle = dynamic_cast<PoolableParticle*>(&obj)) {
        particle->PlayTrailParticle(from, to, waitTime, animTime, slop, std::move(onEnd));
    } else if (auto* animation = dynamic_cast<PoolableAnimation*>(&obj)) {
        animation->PlayTrailAnimation(from, to, waitTime, animTime, slop, std::move(onEnd));
    } else if (auto* animator = dynamic_cast<PoolableAnimator*>(&obj)) {
        animator->PlayTrailAnimator(from, to, waitTime, animTime, slop, std::move(onEnd));
    } else {
        // The end runs inside this call and the object does not move, so a caller must be ready
        // for its callback before Leg returns.
        obj.RunTrailEnd(std::move(onEnd));
    }
}

void GameEffectBase::PlayTrail(PoolableEffect* obj, engine::Vector3 startPos, engine::Vector3 endPos,
                               float waitTime, float animTime, PoolableEffect::TrailEnd callBack,
                               engine::Transform* parent, float slop) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, startPos);
    // Only the end step is changed here; the object stays in use until the trail's last frame.
    Leg(*obj, startPos, endPos, waitTime, animTime, slop, FreeThen(std::move(callBack)));
}

// With waitTime 0.2 and animTime 0.6 the first leg ends after about 0.8 seconds and the second
// takes about 0.3 more, roughly 1.1 in all, give or take frame steps.
void GameEffectBase::PlayTrail(PoolableEffect* obj, engine::Vector3 startPos, engine::Vector3 endPos1,
                               engine::Vector3 endPos2, float waitTime, float animTime,
                               std::function<void()> callBack1, std::function<void()> callBack2,
                               engine::Transform* parent, float slop) {
    if (obj == nullptr) return;
    Prepare(*obj, parent, startPos);
    const bool animator = dynamic_cast<PoolableAnimator*>(obj) != nullptr;
    // Clearing callBack1 after the early call keeps the second leg from running it again.
    if (animator && callBack1) {
        callBack1();
        callBack1 = nullptr;
    }
    // Passed on without FreeThen, so freeObject stays false and the object remains in use between
    // the legs. The lambda is mutable because it moves callBack2 out.
    auto secondLeg = [ref = engine::Ref<PoolableEffect>(obj), endPos1, endPos2, animTime, slop,
                      callBack1 = std::move(callBack1), callBack2 = std::move(callBack2)]() mutable {
        if (callBack1) callBack1();
        // Looked up only after callBack1, which might destroy the object. In that case callBack2
        // still runs, so a caller waiting for it is not left hanging.
        PoolableEffect* o = ref.Get();
        if (o == nullptr) {
            if (callBack2) callBack2();
            return;
        }
        // Calls Leg without Prepare, which would hide and show the object again in mid-flight.
        Leg(*o, endPos1, endPos2, 0.0f, animTime * 0.5f, slop, FreeThen(PoolableEffect::TrailEnd(std::move(callBack2))));
    };
    Leg(*obj, startPos, endPos1, waitTime, animTime, slop, std::move(secondLeg));
}

}  // namespace tavor
