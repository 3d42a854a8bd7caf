/*
 * Plays a default clip and ends after its length, or starts the clip and leaves movement and
 * ending to the base trail.
 */
#include "skills/effects/PoolableAnimation.h"

#include <utility>

#include "skills/effects/PoolableParticle.h"

namespace tavor {

void PoolableAnimation::OnCopied(const engine::CopyMap& map) {
    PoolableEffect::OnCopied(map);
    _animation = Remap(map, _animation);
}

void PoolableAnimation::Play(std::function<void()> onEnd) {
    engine::Animation* animation = _animation.Get();
    // The clip is read further down only after Play has succeeded; a failure ends the effect
    // inside this call.
    if (!animation || !animation->Play()) {
        if (onEnd) onEnd();
        return;
    }
    WaitThenEnd(*this, _wait, animation->clip()->length, std::move(onEnd));
}

void PoolableAnimation::PlayTrailAnimation(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime,
                                           float animTime, float slop, TrailEnd onEnd) {
    engine::Animation* animation = _animation.Get();
    if (!animation) {
        RunTrailEnd(std::move(onEnd));
        return;
    }
    // The result is ignored: the object travels even if no clip starts, and animTime alone decides
    // the end.
    animation->Play();
    PlayTrail(startPos, endPos, waitTime, animTime, std::move(onEnd), slop);
}

}  // namespace tavor
