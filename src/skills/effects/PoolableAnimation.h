#pragma once
// The pooled clip-animation effect. `Play` plays the default clip of its
// animation and ends after that clip's length; without an animation or a
// default clip (or when nothing can run on the object) it ends at once.
//
// Threading: main thread only; as PoolableParticle.
#include <functional>

#include "engine/animation/Animation.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "skills/effects/PoolableEffect.h"

namespace tavor {

class PoolableAnimation : public PoolableEffect {
public:
    PoolableAnimation() = default;
    PoolableAnimation(const PoolableAnimation& other) : PoolableEffect(other), _animation(other._animation) {}

    void Play(std::function<void()> onEnd);
    void PlayTrailAnimation(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime,
                            float slop, TrailEnd onEnd);
    engine::Animation* Animation() const { return _animation.Get(); }

    engine::Ref<engine::Animation> _animation;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::TaskHandle _wait;
};

}  // namespace tavor
