#pragma once
// The world map's cleaning animations, played by index, and the culling
// helper that pauses an animation player while its renderer is off screen.
//
// Threading: main thread only.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Renderer.h"

namespace tavor {

class AnimationCullingController : public engine::Component {
public:
    void SetAnimationToCull(engine::Animation* animation) { _animationToCull = animation; }
    // The renderer became visible to a camera / stopped being visible.
    void OnBecameVisible();
    void OnBecameInvisible();

    engine::Ref<engine::Animation> _animationToCull;
};

class WorldAnimationController : public engine::Component {
public:
    // Ignored while inactive, without a player, for an index outside the
    // list or an empty entry; otherwise the running clip stops and this one
    // plays.
    void PlayClip(int clipIndex);
    // Any clip with an empty name.
    bool IsPlaying(std::string_view name = {}) const;

    // Empty names mark empty entries.
    std::vector<engine::AnimationClip> _animationClips;
    engine::Ref<engine::Renderer> _cullingObject;
    engine::Ref<engine::Animation> _animation;

protected:
    void Awake() override;
};

}  // namespace tavor
