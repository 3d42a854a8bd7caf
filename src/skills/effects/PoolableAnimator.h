#pragma once
// The pooled animator effect. `Play` hides and shows the animator's object
// (the animator starts again from its entry state) and ends after the
// length of the clip its first layer plays then (at once without an
// animator, without a clip, or when nothing can run on the object).
//
// Threading: main thread only; as PoolableParticle.
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "skills/effects/PoolableEffect.h"

namespace tavor {

class PoolableAnimator : public PoolableEffect {
public:
    PoolableAnimator() = default;
    PoolableAnimator(const PoolableAnimator& other) : PoolableEffect(other), _animator(other._animator) {}

    void Play(std::function<void()> onEnd);
    void PlayTrailAnimator(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime,
                           float slop, TrailEnd onEnd);
    engine::Animator* Animator() const { return _animator.Get(); }

    engine::Ref<engine::Animator> _animator;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Restart();

    engine::TaskHandle _wait;
};

}  // namespace tavor
