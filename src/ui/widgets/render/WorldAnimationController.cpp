/*
 * Registers the listed clips with the object's animation player on Awake and plays them by list
 * index. A helper added to the culling renderer's object enables and disables that same player as
 * visibility changes.
 */
#include "ui/widgets/render/WorldAnimationController.h"

#include <cstddef>

#include "engine/GameObject.h"

namespace tavor {

void AnimationCullingController::OnBecameVisible() {
    if (_animationToCull) _animationToCull->SetEnabled(true);
}

void AnimationCullingController::OnBecameInvisible() {
    if (_animationToCull) _animationToCull->SetEnabled(false);
}

void WorldAnimationController::Awake() {
    _animation = GetComponent<engine::Animation>();
    if (_animation) {
        for (const auto& clip : _animationClips) {
            // Unnamed entries are skipped but keep their place in the list: with names "a", "" and
            // "c", index 2 still plays "c" and index 1 does nothing.
            if (!clip.name.empty()) _animation->AddClip(clip, clip.name);
        }
    }
    if (_cullingObject) {
        auto* culling = _cullingObject->gameObject().AddComponent<AnimationCullingController>();
        // This may pass null when there is no player; the helper's callbacks then do nothing.
        culling->SetAnimationToCull(_animation.Get());
    }
}

void WorldAnimationController::PlayClip(int clipIndex) {
    if (!isActiveAndEnabled() || !_animation) return;
    if (clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= _animationClips.size()) return;
    const auto& clip = _animationClips[static_cast<std::size_t>(clipIndex)];
    if (clip.name.empty()) return;
    if (_animation->isPlaying()) _animation->Stop();
    _animation->Play(clip.name);
}

bool WorldAnimationController::IsPlaying(std::string_view name) const {
    if (!_animation) return false;
    return name.empty() ? _animation->isPlaying() : _animation->IsPlaying(name);
}

}  // namespace tavor
