#pragma once
// The base of every effect player (the effect manager, the play panels'
// effect components): each play operation takes a pooled effect object,
// restarts it (hide, show), marks it in use, puts it under the parent when
// one is given (keeping its place in the world), places it and plays it;
// its end step frees it (back under its pool's parent, hidden) and then
// runs the callback. An object that is none is ignored, without callbacks.
//
// Positions are world positions; a target is a transform whose world
// position the effect takes. The scaled particle player sets the local
// scale (s, s, s) first; the scaled animation and animator players set
// (s, s, 1) last.
//
// Trails (one leg): start at `startPos`, move by kind (PoolableParticle,
// PoolableAnimation, PoolableAnimator) to `endPos` along the slope; the end
// frees the object, then runs the callback. Two legs: the first leg as one;
// at its end `callBack1`, then the second leg from `endPos1` to `endPos2`
// without wait in half of `animTime`; its end frees the object, then runs
// `callBack2`. For an animator `callBack1` runs when the first leg starts.
//
// Threading: main thread only. End steps run in the engine's task pass, or
// inside the call for an object that cannot play (it is freed at once).
#include <functional>

#include "engine/animation/Math.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "skills/effects/PoolableAnimation.h"
#include "skills/effects/PoolableAnimator.h"
#include "skills/effects/PoolableParticle.h"

namespace tavor {

class GameEffectBase : public engine::Component {
public:
    void PlayParticle(PoolableParticle* obj, engine::Transform* target, engine::Transform* parent,
                      std::function<void()> callback = {});
    void PlayParticle(PoolableParticle* obj, float scale, engine::Vector3 position, engine::Transform* parent,
                      std::function<void()> callback = {});
    void PlayAnimation(PoolableAnimation* obj, engine::Transform* target, engine::Transform* parent);
    void PlayAnimation(PoolableAnimation* obj, float scale, engine::Vector3 position, engine::Transform* parent);
    void PlayAnimator(PoolableAnimator* obj, engine::Transform* target, engine::Transform* parent);
    void PlayAnimator(PoolableAnimator* obj, float scale, engine::Vector3 position, engine::Transform* parent);

    void PlayTrail(PoolableEffect* obj, engine::Vector3 startPos, engine::Vector3 endPos, float waitTime,
                   float animTime, PoolableEffect::TrailEnd callBack, engine::Transform* parent, float slop);
    void PlayTrail(PoolableEffect* obj, engine::Vector3 startPos, engine::Vector3 endPos1, engine::Vector3 endPos2,
                   float waitTime, float animTime, std::function<void()> callBack1, std::function<void()> callBack2,
                   engine::Transform* parent, float slop);

protected:
    // As the target player, at a world position (scale unchanged).
    void PlayParticleAt(PoolableParticle* obj, engine::Vector3 position, engine::Transform* parent,
                        std::function<void()> callback = {});
    // Restart, in use, under the parent, at the position.
    static void Prepare(PoolableEffect& obj, engine::Transform* parent, engine::Vector3 position);
    // One leg by the object's kind; without a kind `onEnd` at once.
    static void Leg(PoolableEffect& obj, engine::Vector3 from, engine::Vector3 to, float waitTime, float animTime,
                    float slop, PoolableEffect::TrailEnd onEnd);
};

}  // namespace tavor
