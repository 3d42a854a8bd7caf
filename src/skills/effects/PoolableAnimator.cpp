/*
 * Restarts an animator and ends after its current clip, or lets the base trail time the ending.
 */
#include "skills/effects/PoolableAnimator.h"

#include <utility>

#include "engine/GameObject.h"
#include "skills/effects/PoolableParticle.h"

namespace tavor {

void PoolableAnimator::OnCopied(const engine::CopyMap& map) {
    PoolableEffect::OnCopied(map);
    _animator = Remap(map, _animator);
}

void PoolableAnimator::Restart() {
    // This is the animator's own object, which may differ from the one Prepare has already
    // restarted.
    engine::GameObject& object = _animator->gameObject();
    object.SetActive(false);
    object.SetActive(true);
}

void PoolableAnimator::Play(std::function<void()> onEnd) {
    if (!_animator) {
        if (onEnd) onEnd();
        return;
    }
    Restart();
    // Must follow Restart, so that the clip belongs to the entry state and not to whatever played
    // before.
    const auto clips = _animator->GetCurrentAnimatorClipInfo(0);
    const double length = clips.empty() ? 0.0 : clips.front().clip.length;
    WaitThenEnd(*this, _wait, length, std::move(onEnd));
}

void PoolableAnimator::PlayTrailAnimator(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime,
                                         float animTime, float slop, TrailEnd onEnd) {
    if (!_animator) {
        RunTrailEnd(std::move(onEnd));
        return;
    }
    // Here the clip length plays no part; the trail ends by animTime.
    Restart();
    PlayTrail(startPos, endPos, waitTime, animTime, std::move(onEnd), slop);
}

}  // namespace tavor
